// The page's modules under Node.js, against karvelune-names itself: the
// download code (download.js over core.js and the download module, as the
// worker runs it) writes the golden files and the library's refusals byte for
// byte, and a press with a seed draws the name `karvelune-names --seed S
// --count 1` prints. Run by CTest with KARVELUNE_SITE (the built page),
// KARVELUNE_NAMES (the program) and KARVELUNE_SOURCE (the source tree).
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import test from "node:test";
import { pathToFileURL } from "node:url";

const require = createRequire(import.meta.url);
const site = process.env.KARVELUNE_SITE;
const program = process.env.KARVELUNE_NAMES;
const golden = path.join(process.env.KARVELUNE_SOURCE, "tests/cli/golden");
const Download = require(path.join(site, "download.js"));
const load = (file) => import(pathToFileURL(path.join(site, file)).href);
const { default: table } = await load("settings.js");
const { api } = await load("core.js");
const { default: KarveluneBulk } = await load("karvelune-bulk.js");
const { write } = api(() => KarveluneBulk({ wasmBinary: fs.readFileSync(path.join(site, "karvelune-bulk.wasm")) }),
    table, () => 1n);
const page = await require(path.join(site, "karvelune.js"))({
    wasmBinary: fs.readFileSync(path.join(site, "karvelune.wasm")),
});
const formPage = fs.readFileSync(path.join(site, "index.html"), "utf8");

const encoder = new TextEncoder();
const decoder = new TextDecoder();

function answer(status) {
    const at = page._kv_result();
    return { status, text: decoder.decode(page.HEAPU8.subarray(at, at + page._kv_result_size())) };
}
// The module's answers to a question asked of each index until it has none.
function each(question) {
    const texts = [];
    for (let result; (result = answer(question(texts.length))).status === 0;) texts.push(result.text);
    return texts;
}
// The text the form's field of a setting starts with.
function startOf(name) {
    const field = [...formPage.matchAll(/<input ([^>]*)>/g)].map((match) => match[1])
        .find((attributes) => attributes.includes(`data-setting="${name}"`));
    return /value="([^"]*)"/.exec(field)?.[1];
}
// The module's groups, by name, with the text each one's field starts with.
const groups = each(page._kv_group).map((name) => ({ name, start: startOf(name) }));

function putFields(texts) {
    texts.forEach((text, group) => {
        const bytes = encoder.encode(text);
        page.HEAPU8.set(bytes, page._kv_field(group, bytes.length));
    });
}
function press(counts, bits, seed) {
    putFields(groups.map((group) => counts[group.name] ?? group.start));
    return answer(page._kv_press(bits, Number(seed >> 32n), Number(seed & 0xffffffffn)));
}
function caption(counts) {
    putFields(groups.map((group) => counts[group.name] ?? group.start));
    return answer(page._kv_caption());
}

// A download of the panel's fields (texts as typed, the window's starting
// counts unless told) as the page sends it and its worker writes it: the
// counts as a press reads them (kv_counts), each setting under its option's
// key. `argv` is karvelune-names' command line of the same fields.
function settings(fields) {
    const values = { count: "1", seed: "1", ...fields };
    const argv = ["karvelune-names", `--format=${fields.format ?? "text"}`];
    const byName = {};
    const counts = fields.counts ?? {};
    putFields(groups.map((group) => counts[group.name] ?? group.start));
    const read = answer(page._kv_counts());
    assert.equal(read.status, 0, read.text);
    read.text.split("\n").forEach((value, group) => { byName[groups[group].name] = value; });
    for (const group of groups) argv.push(`--${group.name}=${counts[group.name] ?? group.start}`);
    for (const row of table) {
        const value = values[row.key];
        if (row.type === "bool") {
            byName[row.name] = value === true;
            if (value === true) argv.push(`--${row.name}`);
        } else if (value !== undefined && value !== "" && !(row.name in byName)) {
            byName[row.name] = value;
            argv.push(`--${row.name.replaceAll("_", "-")}=${value}`);
        }
    }
    const options = Object.fromEntries(table.filter((row) => row.name in byName).map((row) => [row.key, byName[row.name]]));
    return { options, argv };
}
async function panel(fields, progress, blockSize) {
    const { options, argv } = settings(fields);
    const result = await Download.run(write, options, fields.format ?? "text", progress, blockSize, PanelLabels);
    return { argv, options, status: result.status, out: Buffer.from(await new Blob(result.parts).arrayBuffer()),
        err: result.messages };
}
function native(argv) {
    const result = spawnSync(program, argv.slice(1), { maxBuffer: 1 << 30 });
    return { status: result.status, out: result.stdout, err: result.stderr.toString() };
}

// The labels of the download panel's fields, by setting (their data-label).
const PanelLabels = Object.fromEntries([...formPage.matchAll(/data-setting="([^"]*)" data-label="([^"]*)"/g)]
    .map(([, setting, label]) => [setting, label]));
// A refusal of karvelune-names in the panel's words: the option it is about
// named by the label of the panel's field, the whole a sentence.
function panelWords(err) {
    const text = err.trim().replace(/^karvelune-names: /, "");
    const option = /^--([a-z-]+): /.exec(text);
    return `${option ? `${PanelLabels[option[1].replaceAll("-", "_")]}: ${text.slice(option[0].length)}`
        : text.charAt(0).toUpperCase() + text.slice(1)}.`;
}

// The panel's settings of each golden file's run (tests/cli/cli_test.py).
const Golden = {
    "text-initial": { seed: "1", count: "5" },
    "text-every-option": { seed: "42", count: "5", translate: true, rude: true, letters: true, counts: { complement: "1" } },
    "list": { seed: "2026", count: "20", format: "list" },
    "list-largest-seed": { seed: "18446744073709551615", count: "3", format: "list" },
    "csv": { seed: "7", count: "10", format: "csv", translate: true, letters: true, counts: { complement: "2" } },
    "csv-fallback-quoted": { seed: "0", count: "2", format: "csv", translate: true, letters: true,
        counts: { prefix: "0", river: "0", place: "0", suffix: "0" } },
    "jsonl": { seed: "99", count: "10", format: "jsonl", translate: true, letters: true, rude: true, counts: { prefix: "$2" } },
    "list-unique-long": { seed: "5", count: "10", format: "list", unique: true, minLetters: "40" },
    "list-rare-by-number": { seed: "11", count: "8", format: "list", unique: true, maxLetters: "41",
        counts: { prefix: "10", river: "0", place: "0", suffix: "0" } },
};

test("the page's fields are the settings the module names, each one in the form once", () => {
    const rows = new Map(table.map((row) => [row.name, row]));
    const options = each(page._kv_option);
    assert.equal(answer(page._kv_group(groups.length)).status, 1, "a group past the last");
    assert.ok(groups.length > 0 && options.length > 0);
    for (const [names, type] of [[groups.map((group) => group.name), "int"], [options, "bool"]]) {
        for (const name of names) {
            assert.equal(rows.get(name)?.type, type, name);
            assert.equal(formPage.split(`data-setting="${name}"`).length, 2, `the form's fields for ${name}`);
        }
    }
    // The starting counts are the library's defaults.
    for (const group of groups) assert.equal(group.start, rows.get(group.name).fallback, group.name);
    assert.deepEqual(answer(page._kv_formats()).text.split("\n"), ["text", "list", "csv", "jsonl"]);
});

test("the download code writes every golden file byte for byte", async () => {
    const files = fs.readdirSync(golden).filter((file) => file.endsWith(".out")).map((file) => file.slice(0, -4));
    assert.deepEqual(files.sort(), Object.keys(Golden).sort(), "a golden file without panel settings here");
    for (const [name, fields] of Object.entries(Golden)) {
        const result = await panel(fields);
        assert.equal(result.status, 0, `${name}: ${result.err}`);
        assert.ok(result.out.equals(fs.readFileSync(path.join(golden, `${name}.out`))), name);
    }
});

test("the download gives the program's bytes, and its refusals of settings the panel lets through", async () => {
    const cases = [
        { count: "3000", format: "csv", seed: "31", translate: true, letters: true, counts: { complement: "1" } },
        { count: "500", format: "jsonl", seed: "12", unique: true, counts: { prefix: "0x2" } },
        { count: "200", format: "text", seed: "77", letters: true, minLetters: "20", maxLetters: "30" },
        { count: "0", format: "list", seed: "3" },
        { count: "1", counts: { river: "x7" } },
        { count: "1", counts: { suffix: "-3" }, translate: true },
        { count: "1", counts: { prefix: "$FFFFFFFF", river: "0", place: "0", suffix: "1" } },
        { count: "100", unique: true, counts: { prefix: "0", river: "0", place: "0", suffix: "1" } },
        { count: "1", minLetters: "500" },
        { count: "3", maxLetters: "0" },
        { count: "5", unique: true, maxLetters: "4", counts: { prefix: "0", river: "0", place: "0", suffix: "1" } },
    ];
    for (const fields of cases) {
        const mine = await panel(fields);
        const theirs = native(mine.argv);
        const what = JSON.stringify(mine.argv);
        assert.equal(mine.status, theirs.status, what);
        assert.equal(mine.err, theirs.status === 0 ? "" : panelWords(theirs.err), what);
        assert.ok(mine.out.equals(theirs.out), what);
    }
});

test("settings the panel never sends are refused in JavaScript's words", async () => {
    const cases = [
        [{ count: "abc" }, TypeError, /^count must be a whole number/],
        [{ count: "-1" }, RangeError, /^count must be from 0 to 18446744073709551615, not -1$/],
        [{ seed: "18446744073709551616" }, RangeError, /^seed must be from 0/],
        [{ prefix: "" }, TypeError, /^prefix must be a whole number/],
        [{ minLetters: "9", maxLetters: "3" }, RangeError, /^minLetters is above maxLetters$/],
        [{ place: "2001" }, Error, /more than 2000 words/],
        [{ colour: true }, TypeError, /^no option colour/],
    ];
    for (const [options, type, message] of cases) {
        const result = await Download.run(write, { seed: "1", ...options }, "list");
        assert.equal(result.status, 1, JSON.stringify(options));
        await assert.rejects(write({ seed: "1", ...options }, "list", () => {}, 1),
            (error) => error.constructor === type && message.test(error.message), JSON.stringify(options));
    }
    await assert.rejects(write({}, "yaml", () => {}, 1), (error) => error instanceof RangeError && /yaml/.test(error.message));
});

test("progress follows the records of every format up to about the count, the file made of many blocks", async () => {
    for (const format of ["text", "list", "csv", "jsonl"]) {
        for (const fields of [{}, { translate: true, letters: true, counts: { complement: "1" } }]) {
            const seen = [];
            // Blocks far smaller than the page's, for many reports.
            const result = await panel({ ...fields, format, count: "40000", seed: "8" }, (records) => seen.push(records),
                64 << 10);
            assert.equal(result.status, 0);
            assert.ok(result.out.equals(native(result.argv).out), `${format}: the blocks make another file`);
            assert.ok(seen.length > 1, `${format}: one report only`);
            assert.deepEqual([...seen].sort((a, b) => a - b), seen, `${format}: progress went back`);
            assert.ok(seen[0] > 0, `${format}: the first write shows no progress`);
            assert.ok(Math.abs(seen.at(-1) - 40000) < 40000 * 0.03, `${format} ${JSON.stringify(fields)}: ${seen.at(-1)}`);
        }
    }
});

test("the panel reads its numbers itself and refuses the rest in its own words", () => {
    const Largest = "18,446,744,073,709,551,615";
    // The panel's number fields as the page gives them: each text by its
    // setting, with the label the panel gives it.
    const fields = (changed) => Object.fromEntries(Object.entries({ count: "1000", min_letters: "", max_letters: "",
        seed: "", ...changed }).map(([setting, text]) => [setting, { text, label: PanelLabels[setting] }]));
    const taken = [
        [{ count: " 1000 " }, { count: "1000" }],
        [{ count: "1,000,000" }, { count: "1000000" }],
        [{ count: "1000000" }, { count: "1000000" }],
        [{ count: "007" }, { count: "7" }],
        [{ seed: "18446744073709551615", min_letters: " 3", max_letters: "3 " }, { seed: "18446744073709551615", min_letters: "3", max_letters: "3" }],
        [{ seed: "1,234" }, { seed: "1234" }],
    ];
    for (const [changed, values] of taken)
        assert.deepEqual(Download.readPanel(fields(changed)),
            { values: { count: "1000", min_letters: "", max_letters: "", seed: "", ...values } }, JSON.stringify(changed));
    const refused = [
        [{ count: "1 000" }, "How many names: '1 000' is not a whole number from 0 to 1,000,000."],
        [{ count: "1e6" }, "How many names: '1e6' is not a whole number from 0 to 1,000,000."],
        [{ count: "-5" }, "How many names: '-5' is not a whole number from 0 to 1,000,000."],
        [{ count: "abc" }, "How many names: 'abc' is not a whole number from 0 to 1,000,000."],
        [{ count: "1,00" }, "How many names: '1,00' is not a whole number from 0 to 1,000,000."],
        [{ count: "<b>1</b>" }, "How many names: '<b>1</b>' is not a whole number from 0 to 1,000,000."],
        [{ count: "" }, "How many names: write a whole number from 0 to 1,000,000."],
        [{ count: "  " }, "How many names: write a whole number from 0 to 1,000,000."],
        [{ count: "1000001" }, "How many names: that is more than 1,000,000 names: ask for fewer."],
        [{ count: " 99999999999999999999999 " }, "How many names: that is more than 1,000,000 names: ask for fewer."],
        [{ count: "0" }, "How many names is 0: there is nothing to download."],
        [{ count: "0,000" }, "How many names is 0: there is nothing to download."],
        [{ seed: "18446744073709551616" }, `Seed: '18446744073709551616' is not a whole number from 0 to ${Largest}.`],
        [{ seed: "-1" }, `Seed: '-1' is not a whole number from 0 to ${Largest}.`],
        [{ min_letters: "x" }, `Letters, at least: 'x' is not a whole number from 0 to ${Largest}.`],
        [{ max_letters: "4.5" }, `Letters, at most: '4.5' is not a whole number from 0 to ${Largest}.`],
        [{ min_letters: "9", max_letters: "3" }, "Letters: at least 9 is more than at most 3."],
    ];
    for (const [changed, refusal] of refused)
        assert.deepEqual(Download.readPanel(fields(changed)), { refusal }, JSON.stringify(changed));
});

test("the library's refusals name the panel's field, never karvelune-names", async () => {
    assert.ok(Object.keys(PanelLabels).length >= 5, JSON.stringify(PanelLabels));
    for (const [fields, label] of [
        [{ count: "50", unique: true, counts: { prefix: "1", river: "0", place: "0", suffix: "0" } }, "Each name only once"],
        [{ count: "5", minLetters: "900" }, null],
    ]) {
        const { options, argv } = settings(fields);
        const refused = await Download.run(write, options, "list", null, undefined, PanelLabels);
        assert.equal(refused.status, 1);
        assert.equal(refused.messages, panelWords(native(argv).err));
        assert.doesNotMatch(refused.messages, /karvelune-names|--/);
        if (label) assert.ok(refused.messages.startsWith(`${label}: `), refused.messages);
        else assert.match(refused.messages, /^[A-Z].*\.$/);
    }
});

test("the size of a file is estimated from its first names, and a file too large is refused", async () => {
    for (const format of ["text", "list", "csv", "jsonl"]) {
        const count = 40000;
        const { options, argv } = settings({ count: String(count), format, seed: "3", translate: true });
        const guess = await Download.estimate(write, options, format, count);
        const whole = await Download.run(write, options, format);
        const size = whole.parts.reduce((total, part) => total + part.size, 0);
        assert.ok(Math.abs(guess.bytes - size) < size * 0.03, `${format}: ${guess.bytes} against ${size}`);
        // a count within the sample: the sample is the file itself
        const small = await Download.estimate(write, options, format, 700);
        const alone = native([...argv, "--count=700"]);
        assert.ok(Buffer.from(await new Blob(small.parts).arrayBuffer()).equals(alone.out), format);
        assert.equal(small.bytes, alone.out.length);
    }
    const { options, argv } = settings({ count: "1000", minLetters: "900" });
    const refused = await Download.estimate(write, options, "text", 1000, PanelLabels);
    assert.equal(refused.status, native(argv).status);
    assert.equal(refused.messages, panelWords(native(argv).err));
    assert.equal(Download.sizeRefusal(Download.MaxFileBytes), null);
    assert.equal(Download.sizeRefusal(12.3e9),
        "That file would take about 12.3 GB, more than a browser can hold (1.0 GB): ask for fewer names, or shorter ones.");
    for (const [bytes, text] of [[0, "0 bytes"], [999, "999 bytes"], [1000, "1.0 kB"], [37123456, "37.1 MB"],
        [123456789, "123 MB"], [12.3e9, "12.3 GB"]])
        assert.equal(Download.sizeText(bytes), text);
});

test("each format has a file name of its own", () => {
    const names = ["text", "list", "csv", "jsonl"].map((format) => Download.fileName("42", format));
    assert.deepEqual(names, ["karvelune-names-42.txt", "karvelune-names-42-list.txt",
        "karvelune-names-42.csv", "karvelune-names-42.jsonl"]);
});

test("counts and sizes are written with commas between thousands", () => {
    for (const [number, text] of [[0, "0"], [999, "999"], [1000, "1,000"], [12345, "12,345"],
        [1000000, "1,000,000"], [36566816, "36,566,816"], [1234567890123, "1,234,567,890,123"]])
        assert.equal(Download.grouped(number), text);
});

test("a press with seed S is the first name of karvelune-names --seed S --count 1", () => {
    const Options = [["--translate", 1], ["--rude", 2], ["--letters", 4]];
    const seeds = [0n, 1n, 42n, 2n ** 32n - 1n, 2n ** 32n, 2n ** 63n + 5n, 2n ** 64n - 1n];
    const settingsTable = [
        { counts: {}, bits: 0 },
        { counts: {}, bits: 7 },
        { counts: { complement: "2", place: "3" }, bits: 3 },
        { counts: { prefix: "0", river: "0", place: "0", suffix: "0" }, bits: 5 },
        { counts: { prefix: "$A", river: "-2", suffix: " 4" }, bits: 6 },
    ];
    for (const seed of seeds) {
        for (const { counts, bits } of settingsTable) {
            const result = press(counts, bits, seed);
            assert.equal(result.status, 0, result.text);
            const argv = ["karvelune-names", `--seed=${seed}`, "--count=1",
                ...groups.map((group) => `--${group.name}=${counts[group.name] ?? group.start}`),
                ...Options.filter(([, bit]) => bits & bit).map(([flag]) => flag)];
            const expected = native(argv);
            assert.equal(expected.status, 0, expected.err);
            assert.equal(`${result.text}\n`, expected.out.toString(), `${seed} ${JSON.stringify(counts)} ${bits}`);
        }
    }
});

test("bad counts give the window's error box text, the caption and the press alike", () => {
    const long = "Wissembourg ".repeat(9000);
    const chars = [...long];
    const cases = [
        [{ prefix: "" }, "'' is not a valid integer value."],
        [{ river: "drei" }, "'drei' is not a valid integer value."],
        [{ place: "1 " }, "'1 ' is not a valid integer value."],
        [{ suffix: "4294967296" }, "'4294967296' is not a valid integer value."],
        [{ complement: "<b>é</b>" }, "'<b>é</b>' is not a valid integer value."],
        [{ prefix: long },
            `'${chars.slice(0, 40).join("")}…${chars.slice(-39).join("")}' is not a valid integer value.`],
    ];
    for (const [counts, text] of cases) {
        assert.deepEqual(caption(counts), { status: 1, text });
        assert.deepEqual(press(counts, 0, 1n), { status: 1, text });
    }
    const limit = press({ prefix: "2001" }, 0, 1n);
    const theirs = native(["karvelune-names", "--prefix=2001"]);
    assert.equal(limit.status, 1);
    assert.equal(`karvelune-names: ${limit.text} (see --help)\n`, theirs.err, "the word limit's message");
    assert.deepEqual(caption({}), { status: 0, text: "Acduellement 17160 meilichkeiten !" });
});

test("a link holds the counts' values, which a press reads as the fields' texts", () => {
    const cases = [
        [{}, ["3", "1", "1", "1", "0"]],
        [{ prefix: "0".repeat(5000) + "1", river: "$A", place: " 2", suffix: "x10", complement: "-0007" }, ["1", "10", "2", "16", "-7"]],
        [{ prefix: "$FFFFFFFF", river: "1999", place: "0", suffix: "0" }, ["-1", "1999", "0", "0", "0"]],
    ];
    for (const [counts, values] of cases) {
        const named = press(counts, 0, 5n);
        assert.equal(named.status, 0, named.text);
        assert.deepEqual(answer(page._kv_counts()).text.split("\n"), values);
        const fromValues = press(Object.fromEntries(groups.map((group, i) => [group.name, values[i]])), 0, 5n);
        assert.deepEqual(fromValues, named, JSON.stringify(counts));
    }
    caption({ prefix: "abc" });
    assert.deepEqual(answer(page._kv_counts()), { status: 1, text: "'abc' is not a valid integer value." });
});

// core.js over its own copy of the download module, which the tests below
// watch (its memory) or break (a call that runs short of memory).
function coreOver(change = (m) => m) {
    const seen = {};
    const made = api(async () => {
        seen.m = await KarveluneBulk({ wasmBinary: fs.readFileSync(path.join(site, "karvelune-bulk.wasm")) });
        return change(seen.m);
    }, table, () => 1n);
    return { ...made, seen };
}

test("streams dropped unfinished leave the module's memory as it was, and those still read give their names", async () => {
    const { names, stream, seen } = coreOver();
    const dropped = async (rounds) => {
        for (let i = 0; i < rounds; ++i) await stream({ count: 1000, seed: i, unique: true }).next();
        return seen.m.HEAPU8.buffer.byteLength;
    };
    const after = await dropped(3000);
    // Each would hold kilobytes, and nothing collects them meanwhile.
    assert.equal(await dropped(6000), after);
    // Streams read a little each, far more than are kept in the module at
    // once: each gives its own names still, in order.
    const kept = Array.from({ length: 1500 }, (_, i) => stream({ count: 300, seed: i, translate: i % 2 === 0 }));
    const got = kept.map(() => []);
    for (let round = 0; round < 3; ++round) {
        for (const [i, s] of kept.entries()) got[i].push((await s.next()).value);
    }
    for (const [i, s] of kept.entries()) for await (const n of s) got[i].push(n);
    for (const i of [0, 1, 2, 700, 1499])
        assert.deepEqual(got[i], [...await names({ count: 300, seed: i, translate: i % 2 === 0 })], `stream ${i}`);
});

test("a module short of memory is an Error that says so, never a bare WebAssembly.Exception", async () => {
    const tag = new WebAssembly.Tag({ parameters: [] });
    const escaped = (m) => Object.assign(Object.create(m), {
        _karvelune_config_open: () => { throw new WebAssembly.Exception(tag, []); },
    });
    const noMalloc = (m) => {
        let calls = 0;
        // what the package allocates when it loads, then nothing
        return Object.assign(Object.create(m), { _malloc: (size) => (++calls > 3 ? 0 : m._malloc(size)) });
    };
    for (const change of [escaped, noMalloc]) {
        const { names, stream } = coreOver(change);
        const short = (e) => e.constructor === Error && /memory is short/.test(e.message);
        await assert.rejects(names({ count: 3, seed: 1 }), short, change.name);
        await assert.rejects(stream({ count: 3, seed: 1 }).next(), short, change.name);
    }
});
