// The npm package in one Node.js process: a million names from
// `await names({ count: 1e6, seed: 1n })` against Node.js itself decoding the
// same names' `list` bytes and splitting them into a million strings (the
// floor of any list of a million strings made of text), against a million
// fakerFR.location.city() calls, and against the peer making the same list
// (fakerFR.helpers.multiple), all warm (a first run of each is not timed),
// medians of 9 runs taken in turn (each round in another order, so that no
// side always follows the same one), each after a full collection so that no
// side pays for the garbage of the other; then the peak memory of a stream of
// STREAM_NAMES names against one of 1,000, each in a fresh process.
//   node --expose-gc npm_bench.mjs PACKAGE_DIR FAKER_PACKAGE_DIR [STREAM_NAMES]
import { spawnSync } from "node:child_process";
import path from "node:path";
import { pathToFileURL } from "node:url";

const [packageDir, fakerDir, streamArg] = process.argv.slice(2);
const entry = pathToFileURL(path.join(packageDir, "node.js")).href;

if (process.env.KARVELUNE_STREAM_NAMES) {
    // The child that reads a stream: it prints its peak resident memory and
    // its live JavaScript heap after a full collection (KiB).
    const { stream } = await import(entry);
    let length = 0;
    for await (const name of stream({ count: BigInt(process.env.KARVELUNE_STREAM_NAMES), seed: 1 }))
        length += name.length;
    if (length === 0) throw new Error("no name");
    globalThis.gc();
    console.log(Math.round(process.resourceUsage().maxRSS), Math.round(process.memoryUsage().heapUsed / 1024));
    process.exit(0);
}

if (typeof globalThis.gc !== "function") throw new Error("npm_bench.mjs runs under node --expose-gc");
const { names } = await import(entry);
const { fakerFR } = await import(pathToFileURL(path.join(fakerDir, "dist/index.js")).href);
const COUNT = 1_000_000;
const RUNS = 9;

function median(values) {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.floor(sorted.length / 2)];
}
async function seconds(work) {
    globalThis.gc();
    const start = process.hrtime.bigint();
    await work();
    return Number(process.hrtime.bigint() - start) / 1e9;
}
let length = 0;
const ours = async () => {
    const list = await names({ count: COUNT, seed: 1n });
    length += list.length;
};
// The same names' bytes, as karvelune-names --format list writes them.
const bytes = new TextEncoder().encode(`${(await names({ count: COUNT, seed: 1n })).join("\n")}\n`);
const decoder = new TextDecoder();
const split = async () => {
    length += decoder.decode(bytes.subarray(0, -1)).split("\n").length;
};
const peer = async () => {
    for (let i = 0; i < COUNT; ++i) length += fakerFR.location.city().length;
};
const peerList = async () => {
    length += fakerFR.helpers.multiple(() => fakerFR.location.city(), { count: COUNT }).length;
};
fakerFR.seed(1);
const sides = { ours, split, peer, peerList };
const times = { ours: [], split: [], peer: [], peerList: [] };
for (const work of Object.values(sides)) await work();
const order = Object.keys(sides);
for (let run = 0; run < RUNS; ++run) {
    for (const side of [...order.slice(run % order.length), ...order.slice(0, run % order.length)])
        times[side].push(await seconds(sides[side]));
}
const [a, b, c, d] = [median(times.ours), median(times.peer), median(times.peerList), median(times.split)];
const rate = (t) => `${(t * 1000).toFixed(0)} ms, ${(COUNT / t / 1e6).toFixed(2)} million names/s`;
console.log(`await names({ count: 1e6, seed: 1n }): ${rate(a)}`);
console.log(`  Node.js decoding the same ${(bytes.length / 1e6).toFixed(1)} MB and splitting them: ${rate(d)}; ` +
    `names() over it: ${(a / d).toFixed(2)} x (target: at most 1.3 x)`);
console.log(`  fakerFR.location.city() x 1e6, warm: ${rate(b)}`);
console.log(`  names() over the peer: ${(b / a).toFixed(2)} x (target: at least 8 x)`);
console.log(`  the peer making the same list, fakerFR.helpers.multiple: ${rate(c)}; names() over it: ${(c / a).toFixed(2)} x`);

// A stream's memory: 10 million names by default (100 million take minutes
// on a busy machine and show the same), against 1,000 and against 200,000
// (past the warm-up, when V8 has compiled the module's hot code once more,
// optimised: a cost paid once, a few MiB). Young-generation space is kept
// small, so that the peak shows what is kept rather than how much garbage
// V8 lets pile up before collecting it.
const streamNames = Number(streamArg ?? 10_000_000);
function peak(count) {
    const child = spawnSync(process.execPath, ["--expose-gc", "--max-semi-space-size=1", process.argv[1],
        packageDir, fakerDir], {
        env: { ...process.env, KARVELUNE_STREAM_NAMES: String(count) }, encoding: "utf8",
    });
    if (child.status !== 0) throw new Error(child.stderr);
    return child.stdout.trim().split(" ").map(Number);
}
const kib = (n) => `${n.toLocaleString("en")} KiB`;
const [rssSmall, heapSmall] = peak(1000);
const [rssWarm, heapWarm] = peak(200_000);
const [rssLarge, heapLarge] = peak(streamNames);
console.log(`stream(): peak memory reading ${streamNames.toLocaleString("en")} names: ${kib(rssLarge)}, ` +
    `against ${kib(rssSmall)} for 1,000 (${kib(rssLarge - rssSmall)} more) and ${kib(rssWarm)} for ` +
    `200,000 (${kib(rssLarge - rssWarm)} more); target: within 1,024 KiB`);
console.log(`  live heap after a full collection: ${kib(heapLarge)} against ${kib(heapSmall)} and ${kib(heapWarm)}`);
