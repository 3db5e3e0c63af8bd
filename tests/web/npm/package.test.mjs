// The npm package as a user gets it: run by run.sh from a folder where the
// packed tarball was installed, so that "karvelune" is the installed package.
// Its names against the golden files and karvelune-names, its refusals with
// the command line's texts, its types and seeds.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import test from "node:test";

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

test("the golden cases", async (t) => {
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
});

test("many names with every setting are the command line's", async () => {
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

test("refusals carry the command line's text", async () => {
    for (const [options, args] of [
        [{ count: 5, minLetters: 500 }, ["-n", "5", "--min-letters", "500"]],
        [{ prefix: 3000 }, ["--prefix", "3000"]],
        [{ count: 100000000, unique: true }, ["-n", "100000000", "-u"]],
        [{ count: 5, unique: true, prefix: 0, river: 0, place: 0, suffix: 1, maxLetters: 4 },
            ["-n", "5", "-u", "--prefix", "0", "--river", "0", "--place", "0", "--suffix", "1", "--max-letters", "4"]],
    ]) {
        const said = /^karvelune-names: (.*?)(?: \(see --help\))?\n$/.exec(run(args).stderr)[1];
        await assert.rejects(names(options), (e) => e.constructor === Error && e.message === said);
        const s = stream(options);
        await assert.rejects(s.next(), (e) => e.message === said);
        assert.deepEqual(await s.next(), { value: undefined, done: true });
    }
});

test("wrong options", async () => {
    for (const options of [{ count: 1.5 }, { count: "ten" }, { seed: -1 }, { seed: 2n ** 64n },
        { prefix: 2n ** 63n }, { translate: 1 }, { colour: true }, { minLetters: -1 }, 7]) {
        await assert.rejects(names(options), (e) => e instanceof TypeError || e instanceof RangeError);
        assert.throws(() => stream(options), (e) => e instanceof TypeError || e instanceof RangeError);
    }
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
    assert.equal((await names()).length, 1);
});
