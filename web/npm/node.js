// The package in Node.js: the module, WebAssembly inside, as CommonJS.
import { webcrypto } from "node:crypto";
import { createRequire } from "node:module";

import { api } from "./core.js";

const require = createRequire(import.meta.url);

export const { names, stream } = api(
    () => require("./karvelune.cjs")(),
    () => webcrypto.getRandomValues(new BigUint64Array(1))[0],
);
