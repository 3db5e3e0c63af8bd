// The download panel's worker: runs karvelune-names off the page's thread
// and reports its progress; the page ends it to cancel.
"use strict";
importScripts("karvelune-bulk.js", "download.js");

const ready = KarveluneBulk();
let last = 0;

onmessage = async ({ data }) => {
    const module = await ready;
    const result = KarveluneDownload.run(module, data.argv, data.format, (records) => {
        const now = Date.now();
        if (now - last > 100) {
            last = now;
            postMessage({ progress: records });
        }
    });
    const file = result.status === 0 ? new Blob(result.chunks, { type: data.type }) : null;
    postMessage({ done: true, status: result.status, messages: result.messages, file });
};
