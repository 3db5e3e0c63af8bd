// A file of names in a worker, timed: karvelune-names in the download
// panel's own worker ("list", "csv"), the floor ("floor": the same module
// writing the whole file into one buffer, then one Blob), and
// fakerFR.location.city() ("faker": the names, joined, one Blob).
// bulkRun(kind, count, warm) resolves to the seconds from the worker's
// creation to its file (cold, as a first click), or, warm, of a run that
// follows one of 100,000 names in the same worker, so that loading and
// optimising its code is not timed.
"use strict";
const Workers = {
    faker: () => new Worker("faker-worker.mjs", { type: "module" }),
    floor: () => new Worker("floor-worker.js", { type: "module" }),
    list: () => new Worker("../worker.js", { type: "module" }),
    csv: () => new Worker("../worker.js", { type: "module" }),
};

function bulkRun(kind, count, warm) {
    const start = performance.now();
    const worker = Workers[kind]();
    const format = kind === "csv" ? "csv" : "list";
    const once = (names) => new Promise((resolve, reject) => {
        worker.onerror = (event) => reject(new Error(event.message));
        worker.onmessage = ({ data }) => {
            if (!data.done) return;
            if (data.status !== 0 || !(data.file.size > names)) reject(new Error(`${kind}: ${data.messages}`));
            else resolve();
        };
        if (kind === "faker") {
            worker.postMessage({ count: names });
        } else {
            worker.postMessage({ settings: { count: String(names), seed: "1" }, format, type: "text/plain" });
        }
    });
    if (!warm)
        return once(count).then(() => (performance.now() - start) / 1000).finally(() => worker.terminate());
    let timed = 0;
    return once(100000)
        .then(() => { timed = performance.now(); return once(count); })
        .then(() => (performance.now() - timed) / 1000)
        .finally(() => worker.terminate());
}
