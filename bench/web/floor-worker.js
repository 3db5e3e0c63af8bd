// The floor of a download: the download module writing the whole file into
// one buffer of its memory, then one Blob of it, through the panel's own
// scripts. Answers as the download panel's worker does.
import KarveluneBulk from "../karvelune-bulk.js";
import { api } from "../core.js";
import table from "../settings.js";
import "../download.js";

const wasm = fetch("../karvelune-bulk.wasm");
const loaded = KarveluneBulk({
    instantiateWasm: (imports, receive) => {
        WebAssembly.instantiateStreaming(wasm, imports).then(({ instance }) => receive(instance));
        return {};
    },
});
const { write } = api(() => loaded, table, () => 1n);
// Larger than any file the benchmark asks for.
const OneBuffer = 64 << 20;

onmessage = async ({ data }) => {
    const result = await KarveluneDownload.run(write, data.settings, data.format, null, OneBuffer);
    const file = result.status === 0 ? new Blob(result.parts, { type: data.type }) : null;
    postMessage({ done: true, status: result.status, messages: result.messages, file });
};
