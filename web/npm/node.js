// The package in Node.js: the module's loader as CommonJS, its WebAssembly
// read from the package's folder.
import { webcrypto } from "node:crypto";
import { readFile } from "node:fs/promises";
import { createRequire } from "node:module";

import { api } from "./core.js";

const require = createRequire(import.meta.url);

export const { names, stream } = api(
    async () => {
        const factory = require("./karvelune.cjs");
        const wasmBinary = await readFile(new URL("./karvelune.wasm", import.meta.url));
        return factory({ wasmBinary });
    },
    () => webcrypto.getRandomValues(new BigUint64Array(1))[0],
);
