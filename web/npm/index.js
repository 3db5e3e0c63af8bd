// The package in browsers (plain <script type="module"> or a bundler): the
// module, WebAssembly inside, as an ES module; nothing is fetched from
// anywhere else.
import { api } from "./core.js";
import factory from "./karvelune.mjs";

export const { names, stream } = api(
    () => factory(),
    () => crypto.getRandomValues(new BigUint64Array(1))[0],
);
