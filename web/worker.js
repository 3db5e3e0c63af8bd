// The download panel's worker: runs karvelune-names off the page's thread
// and reports its progress; the page ends it to cancel. It asks for its
// files with the site's version the page gave it (?v=...).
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
    let result;
    try {
        const module = await ready;
        result = KarveluneDownload.run(module, data.argv, data.format, (records) => {
            const now = Date.now();
            if (now - last > 100) {
                last = now;
                postMessage({ progress: records });
            }
        });
    } catch {
        // The module could not load or ran out of room: the page says so.
        result = { status: 1, parts: [], messages: "The names could not be made in this browser." };
    }
    const file = result.status === 0 ? new Blob(result.parts, { type: data.type }) : null;
    postMessage({ done: true, status: result.status, messages: result.messages, file });
};
