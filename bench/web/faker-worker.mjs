// The peer: a file of fakerFR.location.city() names, one a line.
import { fakerFR } from "/faker/index.js";

onmessage = ({ data: { count } }) => {
    fakerFR.seed(1);
    const lines = new Array(count);
    for (let i = 0; i < count; ++i) lines[i] = fakerFR.location.city();
    const file = new Blob([lines.join("\n"), "\n"], { type: "text/plain" });
    postMessage({ done: true, status: 0, messages: "", file });
};
