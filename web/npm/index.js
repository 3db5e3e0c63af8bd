// The package in browsers (plain <script type="module"> or a bundler): the
// module's loader as an ES module, its WebAssembly fetched from beside this
// file, and nothing from anywhere else.
import { api } from "./core.js";
import factory from "./karvelune.mjs";

export const { names, stream } = api(
    async () => {
        const response = await fetch(new URL("./karvelune.wasm", import.meta.url));
        if (!response.ok) throw new Error(`karvelune: cannot load karvelune.wasm (${response.status})`);
        return factory({ wasmBinary: await response.arrayBuffer() });
    },
    () => crypto.getRandomValues(new BigUint64Array(1))[0],
);
