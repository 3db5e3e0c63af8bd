// The package in browsers and their workers, through a bundler or a plain
// <script type="module">: the module's loader for the web, its WebAssembly
// inside the package's scripts (karvelune-wasm.js), so that nothing is
// fetched and any bundler takes it as it takes any script.
import { api } from "./core.js";
import factory from "./karvelune.js";
import wasm from "./karvelune-wasm.js";
import settings from "./settings.js";

function bytes(base64) {
    if (Uint8Array.fromBase64) return Uint8Array.fromBase64(base64);
    const text = atob(base64);
    const out = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) out[i] = text.charCodeAt(i);
    return out;
}

export const { names, stream } = api(
    () => factory({ wasmBinary: bytes(wasm) }),
    settings,
    () => crypto.getRandomValues(new BigUint64Array(1))[0],
    // Chromium tells the heap's limit; elsewhere core.js takes a bound of its own.
    globalThis.performance?.memory?.jsHeapSizeLimit
        ? () => performance.memory.jsHeapSizeLimit - performance.memory.usedJSHeapSize : undefined,
);
