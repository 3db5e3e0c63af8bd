// The npm package as a user gets it: run by run.sh from a folder where the
// packed tarball was installed, so that "karvelune" is the installed package.
// Its names against the golden files and karvelune-names, its refusals in
// JavaScript's words, its seeds, its streams' calls in turn, and what it
// leaves to the program: the event loop and the process's handlers.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import test from "node:test";
import { pathToFileURL } from "node:url";

import { names, stream } from "karvelune";

const program = process.env.KARVELUNE_NAMES;
const golden = path.join(process.env.KARVELUNE_SOURCE, "tests/cli/golden");
const SHORT = { n: "count", s: "seed", t: "translate", r: "rude", l: "letters", u: "unique", f: "format" };
const FLAGS = new Set(["translate", "rude", "letters", "unique"]);

function run(args) {
    return spawnSync(program, args, { encoding: "utf8", maxBuffer: 1 << 28 });
}

function countValue(text) {
    const hex = /^(?:\$|0?x)([0-9A-Fa-f]+)$/.exec(text);
    return hex ? BigInt("0x" + hex[1]) : BigInt(text);
}

// The options of names() that ask what the command line `args` asks.
function optionsOf(args) {
    const options = {};
    let format = "text";
    args = [...args];
    while (args.length) {
        const arg = args.shift();
        let name, value;
        if (arg.startsWith("--")) [name, value = ""] = arg.slice(2).split(/=(.*)/s);
        else [name, value] = [SHORT[arg[1]], arg.slice(2)];
        if (!FLAGS.has(name) && value === "") value = args.shift();
        if (name === "format") format = value;
        else if (FLAGS.has(name)) options[name] = true;
        else options[name.replace(/-(\w)/g, (_, c) => c.toUpperCase())] = countValue(value);
    }
    return { options, format };
}

function jsonl(text) {
    return text.split("\n").filter(Boolean).map((line) => JSON.parse(line));
}

// The records a golden file holds, as [name, french, letters], undefined for
// what its format leaves out.
function records(text, format) {
    if (format === "list") return text.split("\n").filter(Boolean).map((name) => [name]);
    if (format === "jsonl") return jsonl(text).map((r) => [r.name, r.french, r.letters]);
    throw new Error(format);
}

function drawn(list, like) {
    return list.map((n, i) => {
        const whole = typeof n === "string" ? [n] : [n.name, n.french ?? undefined, n.letters];
        return like[i].map((field, j) => (field === undefined ? undefined : whole[j]));
    });
}

const cases = fs.readFileSync(path.join(golden, "cases.txt"), "utf8").split("\n")
    .filter((line) => line && !line.startsWith("#")).map((line) => line.split(" "));

// The golden cases, and many names with every setting, by names() and
// stream(): the package's, or those of api() over one of its modules.
async function goldenCases(t, { names, stream }) {
    for (const [name, ...args] of cases) {
        await t.test(name, async () => {
            const { options, format } = optionsOf(args);
            // Text and CSV are for people and spreadsheets: the same run as
            // JSON lines (the command line's tests hold them to their files).
            const expected = format === "list" || format === "jsonl"
                ? records(fs.readFileSync(path.join(golden, `${name}.out`), "utf8"), format)
                : records(run([...args, "--format", "jsonl"]).stdout, "jsonl");
            const list = await names(options);
            assert.equal(list.length, expected.length);
            assert.deepEqual(drawn(list, expected), expected);
            assert.equal(list.seed, BigInt(options.seed));
            const streamed = [];
            for await (const n of stream(options)) streamed.push(n);
            assert.deepEqual(streamed, [...list]);
        });
    }
    await t.test("many names with every setting", async () => {
        const args = ["-n", "20000", "-s", "18446744073709551615", "--prefix", "1", "--river", "2",
            "--place", "0", "--suffix", "2", "--complement", "1", "-r", "-u", "--min-letters", "30",
            "--max-letters", "60", "-t", "-l", "-f", "jsonl"];
        const expected = jsonl(run(args).stdout);
        const options = { count: 20000, seed: "18446744073709551615", prefix: 1, river: 2n, place: 0,
            suffix: 2, complement: 1, rude: true, unique: true, minLetters: 30, maxLetters: 60 };
        assert.deepEqual(await names(options), expected.map((r) => r.name));
        const full = await names({ ...options, translate: true, letters: true });
        assert.deepEqual(full.map((n) => [n.name, n.french, n.letters]),
            expected.map((r) => [r.name, r.french, r.letters]));
        const lettersOnly = await names({ ...options, count: 3, letters: true });
        assert.deepEqual(lettersOnly[0], { name: expected[0].name, french: null, letters: expected[0].letters });
    });
}

test("the golden cases, and many names with every setting, are the command line's", (t) => goldenCases(t, { names, stream }));

// The package holds its WebAssembly twice, built with and without
// WebAssembly's vectors, and Node.js takes the one its engine runs: each
// gives the same names, through the package's own core.
test("both of the package's modules give the command line's names", async (t) => {
    const dir = path.dirname(createRequire(import.meta.url).resolve("karvelune/package.json"));
    const { api, moduleFile } = await import(pathToFileURL(path.join(dir, "core.js")).href);
    const { default: table } = await import(pathToFileURL(path.join(dir, "settings.js")).href);
    const files = ["karvelune.wasm", "karvelune-vectors.wasm"];
    assert.ok(files.includes(moduleFile()));
    for (const file of files) {
        const load = () => createRequire(import.meta.url)(path.join(dir, "karvelune.cjs"))({
            wasmBinary: fs.readFileSync(path.join(dir, file)),
        });
        await t.test(file, (t) => goldenCases(t, api(load, table, () => 1n)));
    }
});

test("names at the word limit, each a batch's size or more, are the command line's", async () => {
    // Records of about 31 kB: a batch's buffer overflows at its second name.
    const args = ["-n", "7", "-s", "5", "--prefix", "1996", "-t", "-l", "-f", "jsonl"];
    const expected = jsonl(run(args).stdout);
    const options = { count: 7, seed: 5, prefix: 1996 };
    assert.deepEqual(await names(options), expected.map((r) => r.name));
    const full = await names({ ...options, translate: true, letters: true });
    assert.deepEqual(full.map((n) => [n.name, n.french, n.letters]),
        expected.map((r) => [r.name, r.french, r.letters]));
    const streamed = [];
    for await (const n of stream({ ...options, translate: true })) streamed.push(n.french);
    assert.deepEqual(streamed, expected.map((r) => r.french));
});

// karvelune-names' refusal of these arguments, its options named as the
// package names them (--min-letters is minLetters).
function refusalOf(args) {
    const said = /^karvelune-names: (.*?)(?: \(see --help\))?\n$/.exec(run(args).stderr)[1];
    return said.replace(/--([a-z-]+)/g, (_, option) => option.replace(/-(\w)/g, (__, c) => c.toUpperCase()));
}

test("settings that give no names are an Error saying why in the options' names", async () => {
    const Words = "these settings give names of more than 2000 words, the most a name may hold";
    for (const [options, message] of [
        [{ count: 5, minLetters: 500 }, refusalOf(["-n", "5", "--min-letters", "500"])],
        [{ count: 100000000, unique: true }, refusalOf(["-n", "100000000", "-u"])],
        [{ count: 5, unique: true, prefix: 0, river: 0, place: 0, suffix: 1, maxLetters: 4 },
            refusalOf(["-n", "5", "-u", "--prefix", "0", "--river", "0", "--place", "0", "--suffix", "1", "--max-letters", "4"])],
        // 0 is a bound like any other, as on the command line
        [{ count: 3, maxLetters: 0 }, refusalOf(["-n", "3", "--max-letters", "0"])],
        // a bound past the 32-bit module's sizes, said as it was asked for
        [{ minLetters: 2n ** 64n - 1n, maxLetters: 2n ** 64n - 1n },
            refusalOf(["--min-letters", "18446744073709551615", "--max-letters", "18446744073709551615"])],
        // the library's own words for the word limit, past 64 bits too
        [{ prefix: 3000 }, Words],
        [{ prefix: 2n ** 70n }, Words],
        [{ prefix: 1e300 }, Words],
    ]) {
        const what = JSON.stringify(options, (_, value) => (typeof value === "bigint" ? `${value}n` : value));
        await assert.rejects(names(options), (e) => e.constructor === Error && e.message === message, what);
        const s = stream(options);
        await assert.rejects(s.next(), (e) => e.constructor === Error && e.message === message, what);
        assert.deepEqual(await s.next(), { value: undefined, done: true });
    }
    // a group of zero or less is left out, however far below zero
    const without = await names({ count: 5, seed: 3, prefix: 0 });
    for (const prefix of [-1, -(2n ** 70n), -1e300, "-99999999999999999999999"])
        assert.deepEqual(await names({ count: 5, seed: 3, prefix }), without, String(prefix));
});

test("a wrong option is a TypeError, a value out of range a RangeError, each naming the option", async () => {
    const cases = [
        [{ count: "ten" }, TypeError, /^count /],
        [{ count: true }, TypeError, /^count /],
        [{ translate: 1 }, TypeError, /^translate must be true or false/],
        [{ seed: {} }, TypeError, /^seed .*, not an Object$/],
        [{ seed: new Date() }, TypeError, /^seed .*, not a Date$/],
        [{ colour: true }, TypeError, /^no option colour/],
        [{ min_letters: 3 }, TypeError, /^no option min_letters: it is minLetters/],
        [new Map([["count", 3]]), TypeError, /plain object.*Map/],
        [[3], TypeError, /plain object.*array/],
        [new Date(), TypeError, /plain object.*Date/],
        [7, TypeError, /plain object/],
        [null, TypeError, /plain object/],
        [{ count: 1.5 }, RangeError, /^count must be a whole number/],
        [{ count: NaN }, RangeError, /^count must be a whole number/],
        [{ seed: -1 }, RangeError, /^seed must be from 0 to 18446744073709551615, not -1$/],
        [{ seed: 2n ** 64n }, RangeError, /^seed must be from 0/],
        [{ minLetters: -1 }, RangeError, /^minLetters /],
        [{ minLetters: 9, maxLetters: 3 }, RangeError, /^minLetters is above maxLetters$/],
        // whole numbers past the safe range have lost their last digits
        [{ count: 2 ** 53 }, RangeError, /^count: 9007199254740992 is beyond Number.MAX_SAFE_INTEGER.*BigInt/],
        [{ seed: 2 ** 64 }, RangeError, /^seed: .* is beyond Number.MAX_SAFE_INTEGER.*BigInt/],
    ];
    for (const [options, type, message] of cases) {
        const what = `${type.name} ${message}`;
        await assert.rejects(names(options), (e) => e.constructor === type && message.test(e.message), what);
        // a type or range is known at once; settings that conflict, when the stream opens
        if (options?.maxLetters === undefined)
            assert.throws(() => stream(options), (e) => e.constructor === type && message.test(e.message), what);
        else await assert.rejects(stream(options).next(), (e) => e.constructor === type && message.test(e.message), what);
    }
    // the same numbers as BigInts are taken
    assert.equal((await names({ count: 2, seed: 2n ** 64n - 1n })).length, 2);
});

test("a list no array holds, or the heap has no room for, is refused at once, pointing to stream()", async () => {
    for (const count of [1e10, 2n ** 32n, 6e7]) {
        let timer = false;
        setTimeout(() => { timer = true; }, 0);
        await assert.rejects(names({ count }), (e) => e instanceof RangeError && /stream\(\)/.test(e.message),
            String(count));
        assert.equal(timer, false, `names() drew ${count} names before refusing`);
    }
    // A small heap: names() refuses what it cannot hold, and gives what it can.
    const child = spawnSync(process.execPath, ["--max-old-space-size=64", "--input-type=module", "-e", `
        import { names } from "karvelune";
        console.log((await names({ count: 100000 })).length);
        await names({ count: 2000000 }).catch((e) => console.log(e.constructor.name, /stream\\(\\)/.test(e.message)));`],
    { encoding: "utf8" });
    assert.equal(child.status, 0, child.stderr);
    assert.equal(child.stdout, "100000\nRangeError true\n");
});

test("other work runs while names() draws, and while a stream is read", async () => {
    const order = [];
    setTimeout(() => order.push("timer"), 1);
    const list = await names({ count: 1_000_000, seed: 1 });
    order.push("names");
    assert.equal(list.length, 1_000_000);
    assert.deepEqual(order, ["timer", "names"]);
    // Names so rare that a few kilobytes of them take seconds to find: a
    // 5 ms timer still runs all along. (Far above what a batch takes, about
    // 50 ms, the bound is one no busy machine misses: a batch of 1.3.0 took
    // the whole four seconds.)
    const rare = { count: 3000, seed: 1n, minLetters: 23, maxLetters: 23 };
    for (const [what, draw] of [["names()", () => names(rare)],
        ["a stream", async () => { for await (const n of stream(rare)) assert.equal(n.length, 23); }]]) {
        let last = performance.now(), longest = 0;
        const timer = setInterval(() => {
            longest = Math.max(longest, performance.now() - last);
            last = performance.now();
        }, 5);
        await draw();
        clearInterval(timer);
        assert.ok(longest < 500, `${what}: the event loop waited ${Math.round(longest)} ms`);
    }
});

test("streams dropped unfinished leave a small heap as it was", () => {
    // Many more than the module keeps at once, their names never read to
    // the end, and no await that lets a collection's clean-up run.
    const child = spawnSync(process.execPath, ["--max-old-space-size=16", "--input-type=module", "-e", `
        import { stream } from "karvelune";
        for (let i = 0; i < 40000; ++i) await stream({ count: 2 + (i % 3) * 1000 }).next();
        console.log("done");`], { encoding: "utf8" });
    assert.equal(child.status, 0, child.stderr);
    assert.equal(child.stdout, "done\n");
});

test("next() calls made at once are answered in turn", async () => {
    const expected = await names({ count: 4, seed: 6, unique: true });
    const s = stream({ count: 4, seed: 6, unique: true });
    const raced = await Promise.all([s.next(), s.next()]);
    assert.deepEqual(raced.map((r) => r.value), expected.slice(0, 2));
    const rest = [];
    for await (const n of s) rest.push(n);
    assert.deepEqual(rest, expected.slice(2));
    // many at once, past a batch, and a return() among them
    const long = stream({ count: 1000, seed: 6 });
    const all = await Promise.all(Array.from({ length: 1002 }, () => long.next()));
    assert.deepEqual(all.slice(0, 1000).map((r) => r.value), [...await names({ count: 1000, seed: 6 })]);
    assert.deepEqual(all.slice(1000), [{ value: undefined, done: true }, { value: undefined, done: true }]);
    const cut = stream({ count: 10, seed: 6 });
    const [first, ended, after] = await Promise.all([cut.next(), cut.return(), cut.next()]);
    assert.equal(first.done, false);
    assert.deepEqual([ended, after], [{ value: undefined, done: true }, { value: undefined, done: true }]);
});

test("the package leaves the process's handlers to the program", () => {
    // (In a process of its own: the test runner has handlers of its own.)
    const listeners = 'const on = () => ["uncaughtException", "unhandledRejection", "exit"].map((e) => process.listenerCount(e)).join();';
    const counted = spawnSync(process.execPath, ["--input-type=module", "-e", `${listeners}
        const before = on();
        const { names, stream } = await import("karvelune");
        await names({ count: 3 });
        for await (const n of stream({ count: 2 }));
        console.log(JSON.stringify([before, on()]));`], { encoding: "utf8" });
    assert.equal(counted.status, 0, counted.stderr);
    const [before, after] = JSON.parse(counted.stdout);
    assert.equal(after, before);
    // A program's own uncaught error and unhandled rejection end it as they
    // would without the package, in both module systems.
    for (const [type, source] of [
        ["module", 'import { names } from "karvelune"; await names({ count: 2 }); setTimeout(() => { throw new Error("mine"); });'],
        ["module", 'import { names } from "karvelune"; await names({ count: 2 }); Promise.reject(new Error("mine"));'],
        ["commonjs", 'require("karvelune").names({ count: 2 }).then(() => { throw new Error("mine"); });'],
    ]) {
        const child = spawnSync(process.execPath, [`--input-type=${type}`, "-e", source], { encoding: "utf8" });
        assert.equal(child.status, 1, source);
        assert.match(child.stderr, /Error: mine\n    at /, source);
    }
});

test("require() gives the same package as import", async () => {
    const child = spawnSync(process.execPath, ["-e", `
        const karvelune = require("karvelune");
        Promise.all([karvelune.names({ count: 20, seed: 9n, translate: true }), karvelune.stream({ seed: 9 }).next()])
            .then(([list, first]) => console.log(JSON.stringify({ keys: Object.keys(karvelune), list, first })));`],
    { encoding: "utf8" });
    assert.equal(child.status, 0, child.stderr);
    const list = await names({ count: 20, seed: 9n, translate: true });
    const got = JSON.parse(child.stdout);
    assert.deepEqual(got.keys.sort(), ["names", "stream"]);
    assert.deepEqual(got.list, [...list]);
    assert.deepEqual(got.first, { value: list[0].name, done: false });
});

test("seeds", async () => {
    const fresh = await names({ count: 50 });
    assert.equal(typeof fresh.seed, "bigint");
    assert.deepEqual(await names({ count: 50, seed: fresh.seed }), fresh);
    assert.deepEqual(await names({ count: 50, seed: fresh.seed.toString() }), fresh);
    const s = stream({ count: 3 });
    assert.deepEqual((await names({ count: 3, seed: s.seed })), [(await s.next()).value,
        (await s.next()).value, (await s.next()).value]);
    assert.equal((await s.next()).done, true);
    // A stream stopped early, and one that is long.
    const long = stream({ count: 10n ** 18n, seed: 9 });
    let i = 0;
    for await (const n of long) if (++i === 30000) break;
    assert.equal((await long.next()).done, true);
    assert.deepEqual(await names({ count: 0 }), []);
    // a count not given is the table's: one name, for names() and stream()
    assert.equal((await names()).length, 1);
    const one = [];
    for await (const n of stream({ seed: 4 })) one.push(n);
    assert.deepEqual(one, [...await names({ seed: 4 })]);
});
