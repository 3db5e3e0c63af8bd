// The floor of a download: the download module writing the whole file into
// one buffer of its memory, then one Blob of it. Answers as the download
// panel's worker does.
"use strict";
importScripts("../karvelune-bulk.js", "../download.js");

const ready = KarveluneBulk({ locateFile: (file) => `../${file}` });
// Larger than any file the benchmark asks for.
const OneBuffer = 64 << 20;

onmessage = async ({ data }) => {
    const result = KarveluneDownload.run(await ready, data.argv, data.format, null, OneBuffer);
    const file = result.status === 0 ? new Blob(result.parts, { type: data.type }) : null;
    postMessage({ done: true, status: result.status, messages: result.messages, file });
};
