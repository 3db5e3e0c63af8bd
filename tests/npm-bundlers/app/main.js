// An application of the npm package, as each bundler builds it: names, a
// stream of records and a refusal on the page, and names in a module worker.
// It leaves what it got in window.result and marks the page ready.
import { names, stream } from "karvelune";

function inWorker() {
    return new Promise((resolve, reject) => {
        const worker = new Worker(new URL("./worker.js", import.meta.url), { type: "module" });
        worker.onmessage = ({ data }) => {
            worker.terminate();
            resolve(data);
        };
        worker.onerror = (event) => reject(new Error(`the worker failed: ${event.message}`));
    });
}

async function run() {
    const list = await names({ count: 20, seed: 2026n, prefix: 2 });
    const records = [];
    for await (const n of stream({ count: 5, seed: 7n, translate: true, letters: true })) records.push(n);
    let refused = null;
    try {
        await names({ count: 5, minLetters: 500 });
    } catch (error) {
        refused = `${error.constructor.name}: ${error.message}`;
    }
    return { list: [...list], seed: String(list.seed), records, refused, worker: await inWorker() };
}

run().then((result) => result, (error) => ({ error: String(error) })).then((result) => {
    window.result = result;
    document.documentElement.dataset.ready = "";
});
