// Names in bulk: the arguments of karvelune-names for the download panel's
// settings, and one run of its module (karvelune-bulk.js) on them. Shared by
// the page (arguments), its worker (the run) and the module's tests (both).
"use strict";
(function (root) {
    // The most names one download writes.
    const CountCap = 1000000;
    // The largest file a download writes: a browser holds the whole file
    // before it is saved, and beyond this size it may run out of memory.
    const MaxFileBytes = 1e9;
    // A download of more names is first tried on this many, to estimate the
    // size of its file; the same seed gives the same first names.
    const SampleCount = 1000;
    const LargestNumber = 2n ** 64n - 1n;

    // The panel's number fields: the name the panel gives each in its
    // refusals, and the range it takes.
    const NumberFields = {
        count: { label: "How many names", max: BigInt(CountCap) },
        minLetters: { label: "Letters, at least", max: LargestNumber },
        maxLetters: { label: "Letters, at most", max: LargestNumber },
        seed: { label: "Seed", max: LargestNumber },
    };

    // Each format's download: the end of its file's name (after
    // "karvelune-names-SEED"), the file's type, and what ends a record in its
    // output, which its progress is counted in: a text record ends with the
    // press's empty line (`pair`), a CSV file starts with its header line.
    const Formats = {
        text: { fileEnd: ".txt", type: "text/plain", pair: true, header: 0 },
        list: { fileEnd: "-list.txt", type: "text/plain", pair: false, header: 0 },
        csv: { fileEnd: ".csv", type: "text/csv", pair: false, header: 1 },
        jsonl: { fileEnd: ".jsonl", type: "application/jsonl", pair: false, header: 0 },
    };

    // The panel's settings: count texts by group name, the flags (each one
    // true or false, under its option's name), and the panel's own fields
    // (texts as typed; an empty one is left out).
    function args(settings) {
        const list = ["karvelune-names", `--count=${settings.count}`, `--format=${settings.format}`];
        for (const [group, text] of settings.groups)
            list.push(`--${group}=${text}`);
        for (const [flag, on] of Object.entries(settings))
            if (on === true) list.push(`--${flag}`);
        if (settings.minLetters !== "") list.push(`--min-letters=${settings.minLetters}`);
        if (settings.maxLetters !== "") list.push(`--max-letters=${settings.maxLetters}`);
        list.push(`--seed=${settings.seed}`);
        return list;
    }

    // A whole number with its thousands set apart by commas, as the panel
    // writes counts and sizes ("1,000,000"); the browser's own formatting
    // would load its locale data before the page is ready.
    function grouped(number) {
        return String(number).replace(/\B(?=(\d{3})+$)/g, ",");
    }

    // A whole number as the panel reads it: the spaces around it left out,
    // its thousands set apart by commas ("1,000,000") or not; null for
    // anything else.
    function readWhole(text) {
        const trimmed = text.trim();
        if (!/^(\d+|\d{1,3}(,\d{3})+)$/.test(trimmed)) return null;
        return BigInt(trimmed.replaceAll(",", ""));
    }

    // The panel's fields (texts as typed: count, minLetters, maxLetters and
    // seed, the last three possibly empty) read as numbers, each a decimal
    // text or "" when empty; or the panel's refusal, in its own words.
    function readPanel(fields) {
        const values = {};
        for (const [key, { label, max }] of Object.entries(NumberFields)) {
            const text = fields[key];
            const range = `a whole number from 0 to ${grouped(max)}`;
            if (text.trim() === "") {
                if (key === "count") return { refusal: `${label}: write ${range}.` };
                values[key] = "";
                continue;
            }
            const value = readWhole(text);
            if (key === "count" && value !== null && value > max)
                return { refusal: `That is more than ${grouped(max)} names: ask for fewer.` };
            if (value === null || value > max)
                return { refusal: `${label}: '${text}' is not ${range}.` };
            values[key] = value.toString();
        }
        if (values.count === "0") return { refusal: "How many names is 0: there is nothing to download." };
        if (values.minLetters !== "" && values.maxLetters !== "" &&
            BigInt(values.minLetters) > BigInt(values.maxLetters))
            return { refusal: `Letters: at least ${values.minLetters} is more than at most ${values.maxLetters}.` };
        return { values };
    }

    // A size in bytes as the panel writes it: "37.1 MB", "980 bytes".
    function sizeText(bytes) {
        const units = [[1e9, "GB"], [1e6, "MB"], [1e3, "kB"]];
        for (const [unit, name] of units)
            if (bytes >= unit) return `${(bytes / unit).toFixed(bytes >= 100 * unit ? 0 : 1)} ${name}`;
        return `${Math.round(bytes)} bytes`;
    }

    // The refusal of a file too large for the browser to hold, or null.
    function sizeRefusal(bytes) {
        if (bytes <= MaxFileBytes) return null;
        return `That file would take about ${sizeText(bytes)}, more than a browser can hold ` +
            `(${sizeText(MaxFileBytes)}): ask for fewer names, or shorter ones.`;
    }

    // The file name of a download.
    function fileName(seed, format) {
        return `karvelune-names-${seed}${(Formats[format] ?? Formats.text).fileEnd}`;
    }

    // The names reach the script in blocks of this size, which the progress
    // follows. Each Blob costs the browser far more than copying its bytes:
    // the blocks are copied out of the module's memory and gathered into one
    // Blob for every FilePart bytes (a block that large is one at once), and
    // the file is made of these parts without another copy.
    const BlockSize = 8 << 20;
    const FilePart = 64 << 20;
    // The bytes of the first block read to estimate a record's size.
    const Sample = 64 << 10;

    // Runs karvelune-names in `module` on `argv`: its exit status, its output
    // as parts of a Blob, its messages as text. `progress(records)` follows
    // the output as it is written: the records are counted in the start of
    // the first block, and the rest estimated from the bytes at that rate,
    // since counting every byte would cost as much as making the names.
    function run(module, argv, format, progress, blockSize = BlockSize) {
        const parts = [];
        const messages = [];
        const ends = Formats[format] ?? Formats.list;
        let bytesPerRecord = 0;
        let written = 0;
        let gathered = [];
        let gatheredSize = 0;
        const gather = () => {
            if (gathered.length > 0) parts.push(new Blob(gathered));
            gathered = [];
            gatheredSize = 0;
        };
        module.onBytes = (bytes, stream) => {
            if (stream !== 1) {
                messages.push(bytes.slice());
                return;
            }
            if (gatheredSize === 0 && bytes.length >= FilePart) {
                parts.push(new Blob([bytes]));
            } else {
                gathered.push(bytes.slice());
                gatheredSize += bytes.length;
                if (gatheredSize >= FilePart) gather();
            }
            if (!progress) return;
            if (written === 0) bytesPerRecord = measure(bytes.subarray(0, Sample), ends) || measure(bytes, ends);
            written += bytes.length;
            if (bytesPerRecord > 0) progress(Math.floor(written / bytesPerRecord));
        };
        const encoder = new TextEncoder();
        const pointers = argv.map((arg) => {
            const bytes = encoder.encode(arg);
            const pointer = module._malloc(bytes.length + 1);
            module.HEAPU8.set(bytes, pointer);
            module.HEAPU8[pointer + bytes.length] = 0;
            return pointer;
        });
        const table = module._malloc(4 * pointers.length);
        pointers.forEach((pointer, i) => {
            new DataView(module.HEAPU8.buffer).setUint32(table + 4 * i, pointer, true);
        });
        const status = module._kv_run(pointers.length, table, blockSize);
        gather();
        pointers.forEach((pointer) => module._free(pointer));
        module._free(table);
        const text = new TextDecoder().decode(concat(messages));
        return { status, parts, messages: text };
    }

    // The first names of a run of `count` names (at most SampleCount), to
    // estimate the size of its whole file: run's result, with `bytes` the
    // estimated size. When `count` is at most SampleCount, the result is the
    // whole file.
    function estimate(module, argv, format, count) {
        const sample = Math.min(count, SampleCount);
        const result = run(module, argv.map((arg) => (arg.startsWith("--count=") ? `--count=${sample}` : arg)), format);
        const size = result.parts.reduce((total, part) => total + part.size, 0);
        return { ...result, bytes: sample > 0 ? (size / sample) * count : 0 };
    }

    // The bytes a record takes in this first write, 0 when it holds none.
    function measure(bytes, ends) {
        let lines = 0;
        let records = 0;
        let end = 0;
        for (let i = 0; i < bytes.length; ++i) {
            if (bytes[i] !== 10) continue;
            ++lines;
            if (ends.pair ? i > 0 && bytes[i - 1] === 10 : lines > ends.header) {
                ++records;
                end = i + 1;
            }
        }
        const header = ends.header > 0 ? bytes.indexOf(10) + 1 : 0;
        return records > 0 ? (end - header) / records : 0;
    }

    function concat(chunks) {
        const all = new Uint8Array(chunks.reduce((size, chunk) => size + chunk.length, 0));
        let at = 0;
        for (const chunk of chunks) {
            all.set(chunk, at);
            at += chunk.length;
        }
        return all;
    }

    // The type of a format's file.
    function fileType(format) {
        return (Formats[format] ?? Formats.text).type;
    }

    const api = { CountCap, MaxFileBytes, SampleCount, args, fileType, readPanel, grouped, sizeText, sizeRefusal, fileName, run, estimate };
    if (typeof module === "object" && module.exports) module.exports = api;
    else root.KarveluneDownload = api;
})(globalThis);
