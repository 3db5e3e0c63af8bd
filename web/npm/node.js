// The package in Node.js, imported: the module's loader for Node.js (the
// same one as require() takes), its WebAssembly read from the file beside it
// that suits the engine.
import { webcrypto } from "node:crypto";
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { getHeapStatistics } from "node:v8";

import { api, moduleFile } from "./core.js";
import settings from "./settings.js";

const require = createRequire(import.meta.url);

// The bytes the JavaScript heap has room for.
function heapRoom() {
    const heap = getHeapStatistics();
    return heap.heap_size_limit - heap.used_heap_size;
}

export const { names, stream } = api(
    () => require("./karvelune.cjs")({
        wasmBinary: readFileSync(new URL(moduleFile(), import.meta.url)),
    }),
    settings,
    () => webcrypto.getRandomValues(new BigUint64Array(1))[0],
    heapRoom,
);
