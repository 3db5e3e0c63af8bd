// The package in browsers (plain <script type="module"> or a bundler): the
// module as an ES module, its WebAssembly fetched from the file beside it;
// nothing is fetched from anywhere else.
import { api } from "./core.js";
import factory from "./karvelune.mjs";

export const { names, stream } = api(
    async () => {
        const file = await fetch(new URL("./karvelune.wasm", import.meta.url));
        if (!file.ok) throw new Error(`karvelune: ${file.url}: ${file.status} ${file.statusText}`);
        return factory({ wasmBinary: await file.arrayBuffer() });
    },
    () => crypto.getRandomValues(new BigUint64Array(1))[0],
);
