// The npm package in Node.js, each side in a process of its own (a side
// never pays for another's garbage or arrays), the sides taken in turn in
// every round, in another order each round, ROUNDS rounds, min and median:
//  - `await names({ count: 1e6, seed: 1n })` against Node.js itself decoding
//    the same names' `list` bytes with TextDecoder and splitting them into a
//    million strings (the floor of any list of a million strings made of
//    text), and against the peer: a million fakerFR.location.city() calls,
//    and the same list made by fakerFR.helpers.multiple;
//  - a stream of STREAM_NAMES names read with `for await` against a minimal
//    async iterator over the same bytes, decoded and split in the same
//    chunks (32 kB, as the stream's batches), and against that floor plus
//    the module's own work: the same names written as those chunks'
//    bytes, by the package's core over its WebAssembly, and not decoded;
//  - the peak memory of a stream of STREAM_NAMES names against one of 1,000
//    and one of 200,000.
// A side's process runs its work once untimed (V8 compiles it), collects
// its garbage, then times one run.
//   node npm_bench.mjs PACKAGE_DIR FAKER_PACKAGE_DIR [STREAM_NAMES]
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import { createRequire } from "node:module";
import os from "node:os";
import path from "node:path";
import { pathToFileURL } from "node:url";
import { roundsOf, work } from "../brief.mjs";

const [packageDir, fakerDir, streamArg] = process.argv.slice(2);
const entry = pathToFileURL(path.join(packageDir, "node.js")).href;
const COUNT = work(1_000_000);
const STREAM_NAMES = Number(streamArg ?? work(10_000_000));
const ROUNDS = roundsOf(11);
const CHUNK = 32 * 1024; // the bytes of a stream's batch, as core.js draws them

// The bytes of `count` names of seed 1, as karvelune-names --format list
// writes them, in a file shared by the sides that need them.
async function listBytes(count) {
    const { stream } = await import(entry);
    const file = path.join(os.tmpdir(), `karvelune-npm-bench-${process.pid}-${count}.txt`);
    const out = fs.openSync(file, "w");
    let lines = [];
    for await (const name of stream({ count, seed: 1n })) {
        lines.push(name);
        if (lines.length === 100_000) {
            fs.writeSync(out, `${lines.join("\n")}\n`);
            lines = [];
        }
    }
    if (lines.length > 0) fs.writeSync(out, `${lines.join("\n")}\n`);
    fs.closeSync(out);
    return file;
}

// The sides, each run in a child: KARVELUNE_BENCH_SIDE names it,
// KARVELUNE_BENCH_BYTES gives the bytes' file to the floors.
const sides = {
    async names() {
        const { names } = await import(entry);
        return async () => (await names({ count: COUNT, seed: 1n })).length;
    },
    async split() {
        const bytes = fs.readFileSync(process.env.KARVELUNE_BENCH_BYTES);
        const decoder = new TextDecoder();
        return async () => decoder.decode(bytes.subarray(0, -1)).split("\n").length;
    },
    async peer() {
        const { fakerFR } = await import(pathToFileURL(path.join(fakerDir, "dist/index.js")).href);
        return async () => {
            fakerFR.seed(1);
            let length = 0;
            for (let i = 0; i < COUNT; ++i) length += fakerFR.location.city().length;
            return length;
        };
    },
    async peerList() {
        const { fakerFR } = await import(pathToFileURL(path.join(fakerDir, "dist/index.js")).href);
        return async () => fakerFR.seed(1) && fakerFR.helpers.multiple(() => fakerFR.location.city(), { count: COUNT }).length;
    },
    async stream() {
        const { stream } = await import(entry);
        return async () => {
            let length = 0;
            for await (const name of stream({ count: STREAM_NAMES, seed: 1n })) length += name.length;
            return length;
        };
    },
    async streamModule() {
        // The WebAssembly the package's stream() runs on this engine.
        const { api, moduleFile } = await import(pathToFileURL(path.join(packageDir, "core.js")).href);
        const { default: table } = await import(pathToFileURL(path.join(packageDir, "settings.js")).href);
        const load = () => createRequire(import.meta.url)(path.resolve(packageDir, "karvelune.cjs"))({
            wasmBinary: fs.readFileSync(path.join(packageDir, moduleFile())),
        });
        const { write } = api(load, table, () => 1n);
        return async () => {
            let bytes = 0;
            await write({ count: STREAM_NAMES, seed: 1n }, "list", (block) => { bytes += block.length; }, CHUNK);
            return bytes;
        };
    },
    async streamFloor() {
        // The same bytes cut at the last newline of each CHUNK, decoded and
        // split a chunk at a time, handed out by the least an async iterator
        // can be.
        const bytes = fs.readFileSync(process.env.KARVELUNE_BENCH_BYTES);
        const decoder = new TextDecoder();
        const chunks = () => {
            let start = 0, queue = [], at = 0;
            return {
                next() {
                    if (at === queue.length) {
                        if (start === bytes.length) return Promise.resolve({ value: undefined, done: true });
                        let end = Math.min(start + CHUNK, bytes.length);
                        if (end < bytes.length) end = bytes.lastIndexOf(10, end - 1) + 1;
                        queue = decoder.decode(bytes.subarray(start, end - 1)).split("\n");
                        at = 0;
                        start = end;
                    }
                    return Promise.resolve({ value: queue[at++], done: false });
                },
                [Symbol.asyncIterator]() {
                    return this;
                },
            };
        };
        return async () => {
            let length = 0;
            for await (const name of chunks()) length += name.length;
            return length;
        };
    },
};

if (process.env.KARVELUNE_BENCH_SIDE) {
    const work = await sides[process.env.KARVELUNE_BENCH_SIDE]();
    const first = await work();
    globalThis.gc();
    const start = process.hrtime.bigint();
    const again = await work();
    const seconds = Number(process.hrtime.bigint() - start) / 1e9;
    if (again !== first || again === 0) throw new Error(`${process.env.KARVELUNE_BENCH_SIDE}: ${first} then ${again}`);
    console.log(seconds);
    process.exit(0);
}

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

function child(env, options = []) {
    const done = spawnSync(process.execPath, ["--expose-gc", ...options, process.argv[1], packageDir, fakerDir,
        String(STREAM_NAMES)], { env: { ...process.env, ...env }, encoding: "utf8", maxBuffer: 1 << 20 });
    if (done.status !== 0) throw new Error(done.stderr);
    return done.stdout.trim();
}

// The rounds: every side of `group` once a round, in turn, in another
// order each round. Returns each side's times.
function rounds(group, bytes) {
    const times = Object.fromEntries(group.map((side) => [side, []]));
    for (let round = 0; round < ROUNDS; ++round) {
        const order = [...group.slice(round % group.length), ...group.slice(0, round % group.length)];
        for (const side of order)
            times[side].push(Number(child({ KARVELUNE_BENCH_SIDE: side, KARVELUNE_BENCH_BYTES: bytes })));
    }
    return times;
}
const min = (values) => Math.min(...values);
function median(values) {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.floor(sorted.length / 2)];
}
const ms = (t) => `${(t * 1000).toFixed(0)} ms`;
// "min / median" of a side, and of its ratio over another.
const both = (times) => `${ms(min(times))} / ${ms(median(times))}`;
const over = (a, b) => `${(min(a) / min(b)).toFixed(2)} / ${(median(a) / median(b)).toFixed(2)} x`;

const bytesOfList = await listBytes(COUNT);
const bytesOfStream = await listBytes(STREAM_NAMES);
try {
    const list = rounds(["names", "split", "peer", "peerList"], bytesOfList);
    const size = fs.statSync(bytesOfList).size;
    console.log(`${ROUNDS} rounds, each side in a process of its own, min / median:`);
    console.log(`await names({ count: 1e6, seed: 1n }): ${both(list.names)}, ` +
        `${(COUNT / median(list.names) / 1e6).toFixed(2)} million names/s at the median`);
    console.log(`  Node.js decoding the same ${(size / 1e6).toFixed(1)} MB and splitting them: ${both(list.split)}; ` +
        `names() over it: ${over(list.names, list.split)} (target: at most 1.3 x)`);
    console.log(`  fakerFR.location.city() x 1e6: ${both(list.peer)}; the peer over names(): ` +
        `${over(list.peer, list.names)} (target: at least 8 x)`);
    console.log(`  the peer making the same list, fakerFR.helpers.multiple: ${both(list.peerList)}; ` +
        `over names(): ${over(list.peerList, list.names)}`);
    const streamed = rounds(["stream", "streamFloor", "streamModule"], bytesOfStream);
    console.log(`for await of stream({ count: ${STREAM_NAMES.toLocaleString("en")}, seed: 1n }): ` +
        `${both(streamed.stream)}`);
    console.log(`  a minimal async iterator over the same bytes in ${CHUNK / 1024} kB chunks: ` +
        `${both(streamed.streamFloor)}; stream() over it: ${over(streamed.stream, streamed.streamFloor)} ` +
        "(target: at most 1.2 x)");
    const sum = (a, b) => a.map((t, i) => t + b[i]);
    console.log(`  the module writing those chunks' bytes, undecoded: ${both(streamed.streamModule)}; ` +
        `stream() over the floor and the module's work together: ` +
        `${over(streamed.stream, sum(streamed.streamFloor, streamed.streamModule))}`);
} finally {
    fs.rmSync(bytesOfList, { force: true });
    fs.rmSync(bytesOfStream, { force: true });
}

// A stream's memory: STREAM_NAMES names against 1,000 and against 200,000
// (past the warm-up, when V8 has compiled the module's hot code once more,
// optimised: a cost paid once, a few MiB). Young-generation space is kept
// small, so that the peak shows what is kept rather than how much garbage
// V8 lets pile up before collecting it.
const peak = (count) => child({ KARVELUNE_STREAM_NAMES: String(count) }, ["--max-semi-space-size=1"])
    .split(" ").map(Number);
const kib = (n) => `${n.toLocaleString("en")} KiB`;
const [rssSmall, heapSmall] = peak(1000);
const WARM = work(200_000);
const [rssWarm, heapWarm] = peak(WARM);
const [rssLarge, heapLarge] = peak(STREAM_NAMES);
console.log(`stream(): peak memory reading ${STREAM_NAMES.toLocaleString("en")} names: ${kib(rssLarge)}, ` +
    `against ${kib(rssSmall)} for 1,000 (${kib(rssLarge - rssSmall)} more) and ${kib(rssWarm)} for ` +
    `${WARM.toLocaleString("en")} (${kib(rssLarge - rssWarm)} more); target: within 1,024 KiB`);
console.log(`  live heap after a full collection: ${kib(heapLarge)} against ${kib(heapSmall)} and ${kib(heapWarm)}`);
