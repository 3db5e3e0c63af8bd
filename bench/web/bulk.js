// Names per second in the browser: karvelune-names in the download panel's
// own worker, and fakerFR.location.city() in a worker of its own, each making
// a file of one name a line. Each worker first makes 100,000 names, as the
// peer's own benchmark warms up, so that loading and optimising its code is
// not timed; bulkRun(kind, count) resolves to the seconds of the run that
// follows.
"use strict";
function bulkRun(kind, count) {
    const worker = kind === "faker" ? new Worker("faker-worker.mjs", { type: "module" })
        : new Worker("../worker.js");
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
            const argv = KarveluneDownload.args({
                count: String(names), format: kind, seed: "1", groups: [], minLetters: "", maxLetters: "",
            });
            worker.postMessage({ argv, format: kind, type: "text/plain" });
        }
    });
    let start = 0;
    return once(100000)
        .then(() => { start = performance.now(); return once(count); })
        .then(() => (performance.now() - start) / 1000)
        .finally(() => worker.terminate());
}
