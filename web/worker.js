// The download panel's worker: runs karvelune-names off the page's thread
// and reports its progress; the page ends it to cancel. Told the count, it
// first makes the first names alone and reports the file's estimated size,
// refusing a file too large for the browser to hold before writing it. It
// asks for its files with the site's version the page gave it (?v=...).
"use strict";
const version = self.location.search;
// The module's WebAssembly is asked for first, so that it arrives while the
// scripts load, and compiled as it arrives.
const wasm = `karvelune-bulk.wasm${version}`;
const arriving = fetch(wasm);
importScripts(`karvelune-bulk.js${version}`, `download.js${version}`);

let failed = null;
const ready = Promise.race([new Promise((_, reject) => { failed = reject; }), KarveluneBulk({
    instantiateWasm: (imports, receive) => {
        WebAssembly.instantiateStreaming(arriving, imports)
            .catch(() => fetch(wasm).then((response) => response.arrayBuffer())
                .then((bytes) => WebAssembly.instantiate(bytes, imports)))
            .then(({ instance }) => receive(instance), failed);
        return {};
    },
})]);
let last = 0;

onmessage = async ({ data }) => {
    const D = KarveluneDownload;
    let result;
    try {
        const module = await ready;
        if (data.count > 0) {
            result = D.estimate(module, data.argv, data.format, data.count);
            const refusal = result.status === 0 ? D.sizeRefusal(result.bytes) : null;
            if (refusal !== null) result = { status: 1, parts: [], messages: refusal };
            else if (result.status === 0) postMessage({ estimate: result.bytes });
        }
        if (!(data.count <= D.SampleCount) && (result === undefined || result.status === 0)) {
            result = D.run(module, data.argv, data.format, (records) => {
                const now = Date.now();
                if (now - last > 100) {
                    last = now;
                    postMessage({ progress: records });
                }
            });
        }
    } catch {
        // The module could not load or ran out of room: the page says so.
        result = { status: 1, parts: [], messages: "The names could not be made in this browser." };
    }
    const file = result.status === 0 ? new Blob(result.parts, { type: data.type }) : null;
    postMessage({ done: true, status: result.status, messages: result.messages, file });
};
