// Names in bulk: the arguments of karvelune-names for the download panel's
// settings, and one run of its module (karvelune-bulk.js) on them. Shared by
// the page (arguments), its worker (the run) and the module's tests (both).
"use strict";
(function (root) {
    // The most names one download writes.
    const CountCap = 1000000;

    // What ends a record in each format's output: its progress is counted in
    // them. A text record ends with the press's empty line; a CSV file starts
    // with its header line.
    const RecordEnds = {
        text: { pair: true, header: 0 },
        list: { pair: false, header: 0 },
        csv: { pair: false, header: 1 },
        jsonl: { pair: false, header: 0 },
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

    // A count the panel refuses itself: a number above the cap.
    function overCap(count) {
        return /^\s*\d+\s*$/.test(count) && BigInt(count.trim()) > BigInt(CountCap);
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
        const ends = RecordEnds[format] || RecordEnds.list;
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

    const api = { CountCap, args, overCap, grouped, run };
    if (typeof module === "object" && module.exports) module.exports = api;
    else root.KarveluneDownload = api;
})(globalThis);
