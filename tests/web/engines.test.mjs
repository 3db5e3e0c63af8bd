// The page in one browser engine (KARVELUNE_ENGINE: chromium, firefox or
// webkit; see browsers.mjs): a press, a refusal, a share link, a download of
// each format equal to karvelune-names, the download's refusals and Cancel,
// the window's rectangles, and the phone layout at every width from 280 to
// 520 px. Run by CTest with KARVELUNE_SITE (the built page), KARVELUNE_NAMES
// (the program) and KARVELUNE_SOURCE (the source tree).
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import { after, before, test } from "node:test";
import { pathToFileURL } from "node:url";
import { launch } from "./browsers.mjs";
import { readDesign } from "./design.mjs";
import { serve } from "./serve.mjs";

const engine = process.env.KARVELUNE_ENGINE;
const site = process.env.KARVELUNE_SITE;
const program = process.env.KARVELUNE_NAMES;
const source = process.env.KARVELUNE_SOURCE;

const native = (...args) => spawnSync(program, args, { encoding: "utf8" });
// The download code in Node.js, to compare the worker's answers with.
const Download = createRequire(import.meta.url)(path.join(site, "download.js"));
const load = (file) => import(pathToFileURL(path.join(site, file)).href);
const { default: table } = await load("settings.js");
const { default: KarveluneBulk } = await load("karvelune-bulk.js");
const { write } = (await load("core.js")).api(
    () => KarveluneBulk({ wasmBinary: fs.readFileSync(path.join(site, "karvelune-bulk.wasm")) }), table, () => 1n);
const refusal = (...args) => native(...args).stderr.trim();
// A refusal of karvelune-names, whose option the min_letters case has none,
// in the download panel's words: a sentence of the library's reason.
const panelWords = (message) => {
    const reason = message.replace(/^karvelune-names: /, "");
    return `${reason.charAt(0).toUpperCase()}${reason.slice(1)}.`;
};

let browser;
let server;
// The site, with one page of the tests' own: /frame.html, an empty frame to
// hold the page at any width.
const Frame = '<!DOCTYPE html><html><body style="margin:0"><iframe id="frame" style="border:0" ' +
    'width="360" height="740"></iframe></body></html>';
before(async () => {
    server = await serve(site, { routes: { "/frame.html": { type: "text/html", body: Frame } } });
    browser = await launch(engine);
});
after(async () => {
    try {
        await browser?.close();
    } finally {
        await server?.close();
    }
});

// Puts a text in a field as typing or a paste does.
const put = (id, text) => browser.js(`(id, text) => {
    const field = document.getElementById(id);
    field.focus();
    field.value = text;
    field.dispatchEvent(new InputEvent("input", { bubbles: true }));
}`, id, text);
const click = (id) => browser.js("(id) => document.getElementById(id).click()", id);
const value = (id) => browser.js("(id) => document.getElementById(id).value", id);
const text = (id) => browser.js("(id) => document.getElementById(id).textContent", id);

test("a press appends the seeded name and tells it politely", async () => {
    await browser.open(server.url);
    // the page's first script, inside it, ran: this engine allows it by its
    // digest (it keeps a click made before the page has started)
    assert.equal(await browser.js("() => typeof KarveluneEarlyClick"), "function");
    await click("Button1");
    const lines = await value("Memo1");
    assert.equal(lines.split("\n").length, 2);
    await browser.until("the live region", "(lines) => document.getElementById('said').textContent === lines",
        lines.trimEnd());
});

test("a field without a number opens the refusal as an alert, with its drawn icon", async () => {
    await browser.open(server.url);
    await put("edPrefixe", "3x");
    const box = await browser.js(`() => {
        const box = document.getElementById("box");
        const icon = document.getElementById("box-icon").getBoundingClientRect();
        return { open: box.open, role: box.getAttribute("role"), text: document.getElementById("box-text").textContent,
            icon: [icon.width, icon.height], focus: document.activeElement.id };
    }`);
    assert.deepEqual(box, { open: true, role: "alertdialog", text: "'3x' is not a valid integer value.",
        icon: [32, 32], focus: "box-ok" });
    await click("box-ok");
    assert.equal(await browser.js("() => [document.getElementById('box').open, document.activeElement.id].join()"),
        "false,edPrefixe");
});

test("a share link opens the same name", async () => {
    await browser.open(server.url);
    await put("edComp", "1");
    await click("cbTraduire");
    await click("Button1");
    const lines = await value("Memo1");
    // Share this name puts the link on the clipboard, here one of the test's.
    await browser.js(`() => {
        window.copied = null;
        Object.defineProperty(navigator, "clipboard", { value: { writeText: async (text) => { window.copied = text; } } });
    }`);
    await click("share");
    await browser.until("the link to be copied", "() => window.copied !== null");
    const link = await browser.js("() => window.copied");
    const params = new URLSearchParams(new URL(link).hash.slice(1));
    const expected = native("--count=1", "--translate", `--seed=${params.get("seed")}`,
        ...["prefix", "river", "place", "suffix", "complement"].map((group) => `--${group}=${params.get(group)}`));
    assert.equal(`${lines}\n`, expected.stdout);
    await browser.open(link);
    assert.equal(await value("Memo1"), lines);
});

// Runs a download with these panel fields; its status, and the file's text
// once it is done.
async function download(fields) {
    await browser.js("() => { document.getElementById('download').open = true; }");
    for (const [id, text] of Object.entries(fields)) {
        if (typeof text === "boolean")
            await browser.js("(id, on) => { document.getElementById(id).checked = on; }", id, text);
        else await put(id, text);
    }
    // The file as the page hands it to the browser to save.
    await browser.js(`() => {
        const make = URL.createObjectURL;
        window.saved = null;
        URL.createObjectURL = (file) => { window.saved = file; return make.call(URL, file); };
    }`);
    await click("dl-start");
    await browser.until("the download to end", "() => !document.getElementById('dl-start').disabled");
    return browser.js(`async () => ({
        status: document.getElementById("dl-status").textContent,
        file: window.saved && await window.saved.text(),
    })`);
}

test("downloads of each format are karvelune-names' output", async () => {
    await browser.open(server.url);
    const formats = await browser.js("() => [...document.getElementById('dl-format').options].map((o) => o.value)");
    assert.deepEqual(formats, ["text", "list", "csv", "jsonl"]);
    for (const format of formats) {
        const got = await download({ "dl-count": "300", "dl-format": format, "dl-seed": "7", "dl-unique": true });
        assert.match(got.status, /^Done/, format);
        assert.equal(got.file, native("--count=300", `--format=${format}`, "--seed=7", "--unique").stdout, format);
    }
});

test("a malformed number is refused in the panel's words, and by the download worker as core.js refuses it", async () => {
    await browser.open(server.url);
    const panel = [
        [{ "dl-count": "abc" }, "How many names: 'abc' is not a whole number from 0 to 1,000,000."],
        [{ "dl-count": "" }, "How many names: write a whole number from 0 to 1,000,000."],
        [{ "dl-count": "-5" }, "How many names: '-5' is not a whole number from 0 to 1,000,000."],
        [{ "dl-count": "5", "dl-min": "x" }, "Letters, at least: 'x' is not a whole number from 0 to 18,446,744,073,709,551,615."],
        [{ "dl-min": "", "dl-max": "x" }, "Letters, at most: 'x' is not a whole number from 0 to 18,446,744,073,709,551,615."],
        [{ "dl-max": "", "dl-seed": "abc" }, "Seed: 'abc' is not a whole number from 0 to 18,446,744,073,709,551,615."],
        // a refusal of the settings themselves is the library's, in the panel's words
        [{ "dl-seed": "1", "dl-min": "900" }, panelWords(refusal("--count=5", "--min-letters=900", "--seed=1"))],
    ];
    for (const [fields, expected] of panel) {
        const got = await download(fields);
        assert.equal(got.file, null);
        assert.equal(got.status, expected, JSON.stringify(fields));
    }
    // The worker itself, given what the panel never sends it: each malformed
    // setting gets core.js's refusal in this engine as in Node.js.
    for (const settings of [{ count: "abc" }, { count: "-5" }, { min_letters: "x" }, { max_letters: 4.5 },
        { seed: "abc" }, { colour: true }, { min_letters: "9", max_letters: "3" }]) {
        const options = Object.fromEntries(Object.entries(settings)
            .map(([name, value]) => [table.find((row) => row.name === name)?.key ?? name, value]));
        const expected = (await Download.run(write, options, "list")).messages;
        await browser.js(`(settings) => {
            window.reply = null;
            const worker = new Worker("worker.js", { type: "module" });
            worker.onmessage = ({ data }) => { if (data.done) { window.reply = data.messages; worker.terminate(); } };
            worker.postMessage({ settings, format: "list", type: "text/plain" });
        }`, settings);
        await browser.until("the worker's answer", "() => window.reply !== null");
        assert.equal(await browser.js("() => window.reply"), expected, JSON.stringify(settings));
    }
});

test("Cancel stops a download under way", async () => {
    await browser.open(server.url);
    await put("edPrefixe", "5");
    await browser.js("() => { document.getElementById('download').open = true; }");
    await put("dl-count", "1000000");
    await browser.js("() => { document.getElementById('dl-unique').checked = true; }");
    await click("dl-start");
    await browser.until("progress", "() => document.getElementById('dl-progress').value > 0");
    await click("dl-cancel");
    assert.equal(await text("dl-status"), "Cancelled.");
    assert.equal(await browser.js("() => document.getElementById('dl-start').disabled"), false);
});

test("the window keeps its design's rectangles", async () => {
    await browser.open(server.url);
    const design = Object.fromEntries(Object.entries(readDesign(source).controls)
        .map(([name, c]) => [name, [c.class, c.x, c.y, c.width, c.height]]));
    const rects = await browser.js(`(names) => {
        const origin = document.getElementById("TForm1").getBoundingClientRect();
        return Object.fromEntries(names.map((name) => {
            const r = document.querySelector("[data-ui=" + name + "]").getBoundingClientRect();
            return [name, [r.left - origin.left, r.top - origin.top, r.width, r.height]];
        }));
    }`, Object.keys(design));
    for (const [name, [kind, x, y, width, height]] of Object.entries(design)) {
        const [left, top, w, h] = rects[name];
        const near = (a, b) => Math.abs(a - b) <= 3;
        assert.ok(near(left, x) && near(top, y), `${name} at ${left},${top}, not ${x},${y}`);
        if (kind !== "QLabel") assert.ok(near(w, width) && near(h, height), `${name} ${w}x${h}, not ${width}x${height}`);
    }
    assert.equal(await browser.js("() => getComputedStyle(document.getElementById('Label2')).fontSize"), "11px");
});

// The start of a function run in frame.html: the page loaded in its frame
// and ready, as `frame` and `page`.
const InFrame = `
        const frame = document.getElementById("frame");
        frame.src = "index.html";
        await new Promise((resolve) => { frame.onload = resolve; });
        const page = frame.contentDocument;
        while (!("ready" in page.documentElement.dataset)) await new Promise((r) => setTimeout(r, 20));`;

test("on a phone each label stays beside its own field, in the window's reading order", async () => {
    await browser.goto(`${server.url}frame.html`);
    // One load; the frame narrows from 520 to 280 px, measured in the page.
    const faults = await browser.js(`async () => {
        ${InFrame}
        const faults = [];
        for (let width = 520; width >= 280; width -= 2) {
            frame.width = width;
            const pairs = [...page.querySelectorAll("#TForm1 .pair label[for]")].map((label) => {
                const field = page.getElementById(label.htmlFor);
                return { id: field.id, field: field.getBoundingClientRect(), label: label.getBoundingClientRect() };
            });
            for (const { id, field, label } of pairs) {
                const beside = label.left >= field.right && label.left - field.right < 16 &&
                    label.top < field.bottom && label.bottom > field.top;
                const between = pairs.some((other) => other.id !== id &&
                    other.field.left >= field.right && other.field.right <= label.left &&
                    other.field.top < field.bottom && other.field.bottom > field.top);
                if (!beside || between) faults.push(width + ": " + id);
            }
            const order = [...pairs].sort((a, b) => a.field.top - b.field.top || a.field.left - b.field.left)
                .map((pair) => pair.id).join(" ");
            if (order !== "edPrefixe edRiviere edEndroit edSuffixe edComp") faults.push(width + ": " + order);
            if (page.documentElement.scrollWidth > page.documentElement.clientWidth)
                faults.push(width + ": scrolls sideways");
        }
        return faults;
    }`);
    assert.deepEqual(faults, []);
});

test("on a phone text is 16 px at least and targets 24 px at least", async () => {
    await browser.goto(`${server.url}frame.html`);
    const small = await browser.js(`async () => {
        ${InFrame}
        page.getElementById("download").open = true;
        const view = frame.contentWindow;
        const texts = [...page.querySelectorAll("label, legend, button, p, summary, input[type=text], .memo, select, a")]
            .filter((e) => e.getClientRects().length > 0 && view.getComputedStyle(e).visibility !== "hidden" &&
                !e.closest(".unseen"))
            .filter((e) => parseFloat(view.getComputedStyle(e).fontSize) < 16).map((e) => "text " + (e.id || e.tagName));
        const targets = [...page.querySelectorAll("input, button, select, summary, a[href], .memo")]
            .filter((e) => e.getClientRects().length > 0)
            .filter((e) => { const r = e.getBoundingClientRect(); return r.width < 24 || r.height < 24; })
            .map((e) => "target " + (e.id || e.tagName));
        return [...texts, ...targets];
    }`);
    assert.deepEqual(small, []);
});
