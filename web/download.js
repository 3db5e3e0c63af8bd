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

    // The panel's settings: count texts by group name, the options, and the
    // panel's own fields (texts as typed; an empty one is left out).
    function args(settings) {
        const list = ["karvelune-names", `--count=${settings.count}`, `--format=${settings.format}`];
        for (const [group, text] of settings.groups)
            list.push(`--${group}=${text}`);
        for (const flag of ["translate", "rude", "letters", "unique"])
            if (settings[flag]) list.push(`--${flag}`);
        if (settings.minLetters !== "") list.push(`--min-letters=${settings.minLetters}`);
        if (settings.maxLetters !== "") list.push(`--max-letters=${settings.maxLetters}`);
        list.push(`--seed=${settings.seed}`);
        return list;
    }

    // A count the panel refuses itself: a number above the cap.
    function overCap(count) {
        return /^\s*\d+\s*$/.test(count) && BigInt(count.trim()) > BigInt(CountCap);
    }

    // Runs karvelune-names in `module` on `argv`: its exit status, its output
    // as chunks of bytes, its messages as text. `progress(records)` follows
    // the output as it is written.
    function run(module, argv, format, progress) {
        const chunks = [];
        const messages = [];
        const ends = RecordEnds[format] || RecordEnds.list;
        let lines = 0;
        let records = 0;
        let lastByte = 0;
        module.onBytes = (bytes, stream) => {
            const copy = bytes.slice();
            if (stream !== 1) {
                messages.push(copy);
                return;
            }
            chunks.push(copy);
            for (let i = copy.indexOf(10); i !== -1; i = copy.indexOf(10, i + 1)) {
                const before = i > 0 ? copy[i - 1] : lastByte;
                if (!ends.pair) ++lines;
                else if (before === 10) ++records;
            }
            if (!ends.pair) records = Math.max(0, lines - ends.header);
            lastByte = copy[copy.length - 1];
            if (progress) progress(records);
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
        const status = module._kv_run(pointers.length, table);
        pointers.forEach((pointer) => module._free(pointer));
        module._free(table);
        const text = new TextDecoder().decode(concat(messages));
        return { status, chunks, messages: text };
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

    const api = { CountCap, args, overCap, run, concat };
    if (typeof module === "object" && module.exports) module.exports = api;
    else root.KarveluneDownload = api;
})(globalThis);
