// Names in bulk: the download panel's fields read, and one run of the
// download module (karvelune-bulk.js, through core.js's write) on its
// settings, in karvelune-names' formats. Shared by the page (the fields), its
// worker (the run) and the module's tests (both).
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

    // The most a number field of the panel takes: the count is capped, any
    // other field (the letter bounds, the seed) takes a 64-bit whole number.
    const Most = { count: BigInt(CountCap) };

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

    // The panel's number fields (by setting, in the panel's order: each one's
    // text as typed and its label, the name the panel gives it in its
    // refusals; all but the count may be empty) read as numbers, each a
    // decimal text or "" when empty; or the panel's refusal, in its own words.
    function readPanel(fields) {
        const values = {};
        for (const [key, { text, label }] of Object.entries(fields)) {
            const max = Most[key] ?? LargestNumber;
            const range = `a whole number from 0 to ${grouped(max)}`;
            if (text.trim() === "") {
                if (key === "count") return { refusal: `${label}: write ${range}.` };
                values[key] = "";
                continue;
            }
            const value = readWhole(text);
            if (key === "count" && value !== null && value > max)
                return { refusal: `${label}: that is more than ${grouped(max)} names: ask for fewer.` };
            if (value === null || value > max)
                return { refusal: `${label}: '${text}' is not ${range}.` };
            values[key] = value.toString();
        }
        if (values.count === "0") return { refusal: "How many names is 0: there is nothing to download." };
        const { min_letters: least = "", max_letters: most = "" } = values;
        if (least !== "" && most !== "" && BigInt(least) > BigInt(most))
            return { refusal: `Letters: at least ${least} is more than at most ${most}.` };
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

    // What the panel says of a refusal: the library's reason, after the
    // label of the panel's field it is about (`labels`, by setting), as a
    // sentence; or the error's own message.
    function refusalText(error, labels) {
        if (typeof error.reason !== "string") return String(error.message ?? error);
        const label = error.setting ? labels[error.setting] : undefined;
        const reason = label ? `${label}: ${error.reason}` : error.reason.charAt(0).toUpperCase() + error.reason.slice(1);
        return `${reason}.`;
    }

    // Writes the names of `options` (core.js's, by key) in `format` with
    // `write` (core.js's write): its status (0 done, 1 refused), its output
    // as parts of a Blob, its refusal as text (naming the panel's fields by
    // `labels`, their labels by setting). `progress(records)` follows
    // the output as it is written: the records are counted in the start of
    // the first block, and the rest estimated from the bytes at that rate,
    // since counting every byte would cost as much as making the names.
    async function run(write, options, format, progress, blockSize = BlockSize, labels = {}) {
        const parts = [];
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
        const block = (bytes) => {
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
        try {
            await write(options, format, block, blockSize);
        } catch (error) {
            return { status: 1, parts: [], messages: refusalText(error, labels) };
        }
        gather();
        return { status: 0, parts, messages: "" };
    }

    // The first names of a run of `count` names (at most SampleCount), to
    // estimate the size of its whole file: run's result, with `bytes` the
    // estimated size. When `count` is at most SampleCount, the result is the
    // whole file.
    async function estimate(write, options, format, count, labels = {}) {
        const sample = Math.min(count, SampleCount);
        const result = await run(write, { ...options, count: String(sample) }, format, null, BlockSize, labels);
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

    // The type of a format's file.
    function fileType(format) {
        return (Formats[format] ?? Formats.text).type;
    }

    const api = { CountCap, MaxFileBytes, SampleCount, fileType, readPanel, grouped, sizeText, sizeRefusal, fileName, run,
        estimate };
    if (typeof module === "object" && module.exports) module.exports = api;
    else root.KarveluneDownload = api;
})(globalThis);
