// The download panel's worker (a module worker): writes the names of the
// panel's settings off the page's thread with the download module, through
// core.js (the npm package's own script over it), and reports its progress;
// the page ends it to cancel. Told the count, it first makes the first names
// alone and reports the file's estimated size, refusing a file too large for
// the browser to hold before writing it. It asks for its files with the
// site's version the page gave it (?v=...).
const version = self.location.search;
// The module's WebAssembly is asked for first, so that it arrives while the
// scripts load, and compiled as it arrives.
const wasm = `karvelune-bulk.wasm${version}`;
const arriving = fetch(wasm);

let failed = null;
const failure = new Promise((_, reject) => { failed = reject; });
const ready = Promise.race([failure, Promise.all([
    import(`./karvelune-bulk.js${version}`), import(`./core.js${version}`), import(`./settings.js${version}`),
    import(`./download.js${version}`),
]).then(([{ default: KarveluneBulk }, { api, camelCase }, { default: table }]) => {
    const loaded = KarveluneBulk({
        instantiateWasm: (imports, receive) => {
            WebAssembly.instantiateStreaming(arriving, imports)
                .catch(() => fetch(wasm).then((response) => response.arrayBuffer())
                    .then((bytes) => WebAssembly.instantiate(bytes, imports)))
                .then(({ instance }) => receive(instance), failed);
            return {};
        },
    });
    const { write } = api(() => Promise.race([failure, loaded]), table,
        () => crypto.getRandomValues(new BigUint64Array(1))[0]);
    return { write, camelCase };
})]);
let last = 0;

// data: the settings by name (numbers as decimal texts), the format, the
// count (when the size is to be estimated first), the file's type and the
// labels of the panel's fields by setting, for its refusals.
onmessage = async ({ data }) => {
    let result;
    try {
        const { write, camelCase } = await ready;
        const D = KarveluneDownload;
        // The panel names the settings as the library does (min_letters),
        // core.js as JavaScript does (minLetters).
        const options = Object.fromEntries(Object.entries(data.settings)
            .map(([name, value]) => [camelCase(name), value]));
        if (data.count > 0) {
            result = await D.estimate(write, options, data.format, data.count, data.labels);
            const refusal = result.status === 0 ? D.sizeRefusal(result.bytes) : null;
            if (refusal !== null) result = { status: 1, parts: [], messages: refusal };
            else if (result.status === 0) postMessage({ estimate: result.bytes });
        }
        if (!(data.count <= D.SampleCount) && (result === undefined || result.status === 0)) {
            result = await D.run(write, options, data.format, (records) => {
                const now = Date.now();
                if (now - last > 100) {
                    last = now;
                    postMessage({ progress: records });
                }
            }, undefined, data.labels);
        }
    } catch {
        // The module could not load or ran out of room: the page says so.
        result = { status: 1, parts: [], messages: "The names could not be made in this browser." };
    }
    const file = result.status === 0 ? new Blob(result.parts, { type: data.type }) : null;
    postMessage({ done: true, status: result.status, messages: result.messages, file });
};
