// The package in Node.js, required: the same as node.js, in CommonJS
// (core.cjs and settings.cjs are core.js and settings.js, written so).
"use strict";
const { webcrypto } = require("node:crypto");
const { readFileSync } = require("node:fs");
const path = require("node:path");
const { getHeapStatistics } = require("node:v8");

const { api, moduleFile } = require("./core.cjs");
const settings = require("./settings.cjs");

// The bytes the JavaScript heap has room for.
function heapRoom() {
    const heap = getHeapStatistics();
    return heap.heap_size_limit - heap.used_heap_size;
}

const { names, stream } = api(
    () => require("./karvelune.cjs")({
        wasmBinary: readFileSync(path.join(__dirname, moduleFile())),
    }),
    settings,
    () => webcrypto.getRandomValues(new BigUint64Array(1))[0],
    heapRoom,
);
module.exports = { names, stream };
