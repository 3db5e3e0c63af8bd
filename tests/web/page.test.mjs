// The whole page in Debian's chromium (browsers.mjs): the window's behaviour
// and texts, keyboard use, the error dialog, the link of a name, downloads,
// hostile pastes and addresses, accessibility (axe-core), the layout against
// ui/Unit1.ui, the page opened from disk and offline. Run by CTest with
// KARVELUNE_SITE (the built page), KARVELUNE_NAMES (the program) and
// KARVELUNE_SOURCE (the source tree).
import assert from "node:assert/strict";
import { execFile, spawnSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import { after, before, test } from "node:test";
import { launch } from "./browsers.mjs";
import { readDesign } from "./design.mjs";
import { serve } from "./serve.mjs";

const site = process.env.KARVELUNE_SITE;
const program = process.env.KARVELUNE_NAMES;
const source = process.env.KARVELUNE_SOURCE;
const Axe = fs.readFileSync(fileURLToPath(new URL("node_modules/axe-core/axe.min.js", import.meta.url)), "utf8");
// A payload that ran would set this flag.
const Payloads = ['<img src=x onerror="window.pwned=1">', "<script>window.pwned=1</script>",
    '"><svg onload="window.pwned=1">', "javascript:window.pwned=1"];

const { controls: Design, tabOrder: TabOrder } = readDesign(source);
// The help texts in turn and the credits, as form/Messages.h holds them.
const Messages = fs.readFileSync(path.join(source, "form/Messages.h"), "utf8");
const Help = [...Messages.split("Help{")[1].split("};")[0].matchAll(/^\s+"(.*)",$/gm)].map((m) => m[1]);
const Credits = /Credits = "(.*)";/.exec(Messages)[1];
const Fields = ["edPrefixe", "edRiviere", "edEndroit", "edSuffixe", "edComp"];
const Groups = ["prefix", "river", "place", "suffix", "complement"];
const Checks = ["cbTraduire", "cbFourtz", "cbCompter"];

const native = (...args) => spawnSync(program, args, { encoding: "utf8", maxBuffer: 1 << 26 });
// A program run in the background: its output and its errors.
const run = (file, args) => new Promise((resolve) => {
    execFile(file, args, { encoding: "utf8" }, (error, stdout, stderr) => resolve({ stdout, stderr }));
});
const elide = (text, length = 80) => (text.length <= length ? text
    : text.slice(0, length >> 1) + "…" + text.slice(text.length - (length - 1 - (length >> 1))));

let browser;
let server;
before(async () => {
    server = await serve(site);
    browser = await launch("chromium", { width: 800, height: 900 });
});
after(async () => {
    try {
        await browser?.close();
    } finally {
        await server?.close();
    }
});

// ---- helpers -------------------------------------------------------------------

const open = (address = "") => browser.open(server.url + address);
const js = (source, ...args) => browser.js(source, ...args);
const click = (id) => browser.click(id);
const value = (id) => js("(id) => document.getElementById(id).value", id);
const memo = () => value("Memo1");
const checked = (id) => js("(id) => document.getElementById(id).checked", id);
// An element's text as the page shows it.
const text = (id) => js("(id) => document.getElementById(id).innerText.trim()", id);
const attribute = (id, name) => js("(id, name) => document.getElementById(id).getAttribute(name)", id, name);
const active = () => js("() => document.activeElement.id");
const address = () => js("() => location.href");
// Whether an element shows: rendered, visible and of some size.
const shown = (id) => js(`(id) => {
    const element = document.getElementById(id);
    const box = element.getBoundingClientRect();
    return element.checkVisibility({ visibilityProperty: true, opacityProperty: true }) && box.width > 0 &&
        box.height > 0;
}`, id);
// The dialog's title and text when it is open, else null.
const box = () => js(`() => document.getElementById("box").open
    ? [document.getElementById("box-title").innerText.trim(), document.getElementById("box-text").textContent]
    : null`);
// Closes the dialog by its OK button, or by a key to the button, and waits
// for the page to have handled its closing (it gives the focus back then).
async function dismiss(key = null) {
    await js(`() => {
        window.dismissed = new Promise((resolve) => document.getElementById("box").addEventListener("close",
            () => setTimeout(resolve, 0), { once: true }));
    }`);
    if (key === null) await click("box-ok");
    else await browser.press(key);
    await js("() => window.dismissed");
}
// Whether the dialog is dressed as an error's.
const isError = () => js("() => document.getElementById('box').classList.contains('error')");
// Puts text in a field as a paste does: the field's value changes and it
// tells of the change. The text the field holds.
const paste = (id, text) => js(`(id, text) => {
    const field = document.getElementById(id);
    field.focus();
    field.value = text;
    field.dispatchEvent(new InputEvent("input", { bubbles: true, inputType: "insertFromPaste" }));
    return field.value;
}`, id, text);
// Keys to an element, as a visitor who goes to it types them: it takes the
// focus (the caret at the end of its text) unless it has it. A key's name
// ("Backspace", "End") is pressed, any other text typed.
const KeyNames = new Set(["Tab", "Enter", "Escape", "Space", "Backspace", "Delete", "Home", "End"]);
async function keys(id, ...sequence) {
    await js(`(id) => {
        const element = document.getElementById(id);
        if (document.activeElement === element) return;
        element.focus();
        if (element.type === "text") element.setSelectionRange(element.value.length, element.value.length);
    }`, id);
    for (const item of sequence) {
        if (KeyNames.has(item)) await browser.press(item);
        else await browser.type(item);
    }
}
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const assertNoPayloadRan = async () => assert.equal(await js("() => window.pwned ?? null"), null);
const grantClipboard = () => browser.cdp("Browser.grantPermissions", {
    origin: server.origin, permissions: ["clipboardReadWrite", "clipboardSanitizedWrite"],
});
const clipboard = () => js("() => navigator.clipboard.readText()");
const until = (what, source, ...args) => browser.until(what, source, ...args);

// ---- the window's behaviour -------------------------------------------------------

test("the page starts with the window's texts and the command line's defaults", async () => {
    await open();
    assert.equal(await js("() => document.title"), "Karvelune v1.1");
    assert.equal(await text("lbPoss"), "Acduellement 17160 meilichkeiten !");
    assert.equal(await memo(), "");
    const help = native("--help").stdout;
    for (const [i, field] of Fields.entries()) { // the command line's defaults are the window's
        assert.ok(help.includes(`--${Groups[i]} N`), Groups[i]);
        const start = new RegExp(`--${Groups[i]} N[^]*?\\(default (\\S+)\\)`).exec(help);
        if (start) assert.equal(await value(field), start[1], field);
    }
    for (const id of Checks) assert.equal(await checked(id), false, id);
    const shownTexts = await js(`(names) => Object.fromEntries(names.map((name) =>
        [name, document.querySelector("[data-ui=" + name + "]").textContent.replace(/^ /, "")]))`,
    Object.keys(Design));
    for (const [name, control] of Object.entries(Design)) // the texts of the design
        if (control.text && name !== "lbPoss") assert.equal(shownTexts[name], control.text, name);
});

test("the page without script has a title, a description and says it needs script", () => {
    const page = fs.readFileSync(path.join(site, "index.html"), "utf8");
    assert.equal(/<title>(.*?)<\/title>/.exec(page)[1], "Karvelune");
    assert.match(page, /<meta name="description" content="[^"]{40,}">/);
    assert.match(page, /<noscript><p [^>]*>[^<]*JavaScript[^<]*<\/p><\/noscript>/);
    assert.match(page, /<h1[^>]*>Karvelune<\/h1>/);
});

// A visitor who presses Hopla ! while the page's script is still on its way
// gets one name once it has started, however often the button was clicked;
// a press once it has started adds its own. The script is held back until
// the clicks are made, on an origin of its own (no service worker).
test("a press made while the page loads is answered once it has started", async () => {
    const fresh = await serve(site);
    const page = browser.page;
    let release;
    const held = new Promise((resolve) => { release = resolve; });
    const hold = (request) => {
        if (new URL(request.url()).pathname === "/karvelune-page.js") held.then(() => request.continue());
        else request.continue();
    };
    await page.setRequestInterception(true);
    page.on("request", hold);
    try {
        await browser.goto("about:blank");
        const loading = browser.goto(fresh.url);
        // Asked as the page comes in, which may end a question under way.
        const laidOut = () => js("() => document.getElementById('Button1')?.getBoundingClientRect().width > 0")
            .catch(() => false);
        const end = Date.now() + 20000;
        while (!(await laidOut())) assert.ok(Date.now() < end, "the form never showed");
        await click("Button1");
        await click("Button1");
        assert.equal(await js("() => document.getElementById('Memo1').textContent"), "");
        release();
        await loading;
        await browser.ready();
        await until("the early press's name", "() => document.getElementById('Memo1').textContent !== ''");
        const early = await memo();
        assert.equal(early.split("\n").length, 2, early);
        await click("Button1");
        const whole = await memo();
        assert.ok(whole.startsWith(`${early}\n`), whole);
        assert.equal(whole.split("\n").length, 4, whole);
    } finally {
        release();
        page.off("request", hold);
        await page.setRequestInterception(false);
        await browser.goto("about:blank"); // before its origin goes
        await fresh.close();
    }
});

test("presses append lines with the options", async () => {
    await open();
    await paste("Memo1", "typed by hand");
    const cases = [[[], 2], [["cbTraduire"], 4], [["cbCompter"], 3], [["cbTraduire", "cbFourtz", "cbCompter"], 5]];
    let expected = "typed by hand";
    for (const [ticked, lines] of cases) {
        for (const id of Checks) if ((await checked(id)) !== ticked.includes(id)) await click(id);
        await click("Button1");
        const whole = await memo();
        const added = whole.slice(expected.length + 1).split("\n");
        assert.ok(whole.startsWith(`${expected}\n`), ticked.join());
        assert.equal(added.length, lines, added.join("\n"));
        assert.equal(added.at(-1), "");
        if (ticked.includes("cbCompter")) assert.equal(added.at(-2), `S'gebt ${[...added[0]].length} letter.`);
        expected = whole;
    }
    // the box shows its end: the last name is in view
    assert.ok(await js("() => { const m = document.getElementById('Memo1'); " +
        "return m.scrollTop + m.clientHeight >= m.scrollHeight - 1; }"));
});

test("a long name is shown from its start", async () => {
    await open();
    await paste("edPrefixe", "300");
    await click("Button1");
    assert.equal(await box(), null);
    assert.equal(await js("() => document.getElementById('Memo1').scrollTop"), 0);
    await click("Button1");
    // the second name starts in view, not at the box's end
    const [top, end] = await js("() => { const m = document.getElementById('Memo1'); " +
        "return [m.scrollTop, m.scrollHeight - m.clientHeight]; }");
    assert.ok(top > 0 && top + 5 < end, `${top} of ${end}`);
});

test("a full box stays the visitor's to select, copy, type in and clear", async () => {
    await open();
    await grantClipboard();
    const earlier = native("--count=3000", "--seed=4").stdout.slice(0, -1); // as 3,000 presses leave it
    await paste("Memo1", earlier);
    await click("Button1");
    const whole = await memo();
    assert.ok(whole.startsWith(`${earlier}\n`));
    assert.equal(whole.split("\n").length, earlier.split("\n").length + 2);
    // a screen reader finds the first name once the caret goes there
    assert.equal((await browser.accessible("Memo1")).role, "textbox");
    const first = earlier.split("\n")[0];
    await click("Memo1");
    await browser.press("Control+Home");
    const end = Date.now() + 20000;
    for (;;) {
        const { nodes } = await browser.cdp("Accessibility.getFullAXTree", {});
        if (nodes.some((node) => node.name?.value === first)) break;
        assert.ok(Date.now() < end, "the first name never reached the accessibility tree");
        await sleep(100);
    }
    // select all and copy: the whole text
    await click("Memo1");
    await browser.press("Control+a");
    await browser.press("Control+c");
    assert.equal((await clipboard()).replace(/\n+$/, ""), whole.replace(/\n+$/, ""));
    // typing at the end, pasting markup: text
    await browser.press("Control+End");
    await browser.type("Hopla");
    assert.ok((await memo()).endsWith("Hopla"));
    await js("(text) => navigator.clipboard.writeText(text)", Payloads[0]);
    await browser.press("Control+v");
    assert.ok((await memo()).endsWith(`Hopla${Payloads[0]}`));
    await assertNoPayloadRan();
    // cleared, the next press starts the box again
    await browser.press("Control+a");
    await browser.press("Delete");
    assert.equal(await memo(), "");
    await click("Button1");
    assert.equal((await memo()).split("\n").length, 2);
    assert.ok((await memo()).endsWith("\n"));
});

test("the label follows each keystroke", async () => {
    await open();
    await keys("edPrefixe", "Backspace"); // empty: the window's message at once
    assert.deepEqual(await box(), ["Karvelune", "'' is not a valid integer value."]);
    assert.equal(await active(), "box-ok");
    await dismiss("Escape");
    assert.equal(await box(), null);
    assert.equal(await active(), "edPrefixe");
    assert.equal(await text("lbPoss"), "Acduellement 17160 meilichkeiten !"); // unchanged
    await keys("edPrefixe", "1"); // a third of the starting figure: one prefix word instead of three
    assert.equal(await text("lbPoss"), "Acduellement 5720 meilichkeiten !");
    await keys("edPrefixe", "2");
    assert.equal(await text("lbPoss"), "Acduellement 68640 meilichkeiten !");
});

test("each field gives the window's message in the dialog", async () => {
    await open();
    for (const field of Fields) {
        const start = await value(field);
        for (const close of ["Escape", "Enter"]) {
            await keys(field, "End", "x");
            const held = await value(field);
            assert.deepEqual(await box(), ["Karvelune", `'${held}' is not a valid integer value.`], field);
            assert.equal(await active(), "box-ok");
            await dismiss(close);
            assert.equal(await box(), null, `${field} ${close}`);
            assert.equal(await active(), field);
        }
        // a press with the bad field: the message again, nothing appended
        await click("Button1");
        assert.equal((await box())[1], `'${await value(field)}' is not a valid integer value.`);
        await dismiss();
        assert.equal(await memo(), "");
        await paste(field, start);
        assert.equal(await box(), null);
    }
});

test("the word limit is refused in karvelune-names' words, as an error", async () => {
    await open();
    await paste("edEndroit", "2001");
    await click("Button1");
    const message = native("--place=2001").stderr.replace(/^karvelune-names: /, "").replace(/ \(see --help\)\n$/, "");
    assert.deepEqual(await box(), ["Karvelune", message]);
    assert.equal(await isError(), true);
    await dismiss();
    assert.equal(await memo(), "");
});

test("help cycles, and the credits do not move it", async () => {
    await open();
    const seen = [];
    for (let press = 0; press < 7; ++press) {
        if (press === 2) {
            await click("Button2");
            assert.deepEqual(await box(), ["Karvelune", Credits]);
            assert.equal(await isError(), false);
            await dismiss();
        }
        await click("Button3");
        seen.push((await box())[1]);
        await dismiss();
        assert.equal(await active(), "Button3");
    }
    assert.equal(Help.length, 3);
    assert.deepEqual(seen, [0, 1, 2, 3, 4, 5, 6].map((i) => Help[i % 3]));
});

test("the keyboard alone goes through the window in its tab order and works it", async () => {
    await open();
    await js("() => document.activeElement.blur()");
    const order = [];
    await browser.press("Tab");
    for (let i = 0; i < TabOrder.length; ++i) {
        order.push(await active());
        await browser.press("Tab");
    }
    assert.deepEqual(order, TabOrder);
    await js("() => document.getElementById('Button1').focus()");
    await browser.press("Enter");
    await browser.press("Space");
    const lines = await memo();
    assert.equal(lines.split("\n\n").length - 1 + (lines.endsWith("\n") ? 1 : 0), 2);
    await js("() => document.getElementById('Button3').focus()");
    await browser.press("Space");
    assert.equal((await box())[1], Help[0]);
    await dismiss("Space");
    assert.equal(await box(), null);
    assert.equal(await active(), "Button3");
    await js("() => document.getElementById('cbCompter').focus()");
    await browser.press("Space");
    assert.equal(await checked("cbCompter"), true);
});

test("accessible names hold the visible labels, and descriptions explain in English", async () => {
    await open();
    assert.equal(await js("() => document.documentElement.lang"), "fr");
    for (const [name, control] of Object.entries(Design)) {
        const { name: label } = await browser.accessible(name);
        const visible = (control.text ?? "").trim();
        const buddy = await js(`(id) => {
            const label = document.querySelector("label[for=" + id + "]:not(.unseen)");
            return label && label.textContent;
        }`, name);
        if (buddy) assert.ok(label.includes(buddy.trim()), `${name}: ${label}`);
        else if (visible && control.class !== "QLabel") assert.ok(label.includes(visible), `${name}: ${label}`);
        else if (control.accessibleName) assert.equal(label, control.accessibleName, name);
        const explained = [control.accessibleDescription ?? ""];
        if (control.accessibleName && (buddy || visible)) explained.push(control.accessibleName);
        const texts = explained.filter(Boolean);
        if (texts.length === 0) continue;
        const note = await js(`(id) => {
            const note = document.getElementById(document.getElementById(id).getAttribute("aria-describedby"));
            return note && [note.textContent, note.lang];
        }`, name);
        assert.ok(note, `${name} has no description`);
        for (const one of texts) assert.ok(note[0].includes(one), `${name}: ${note[0]}`);
        assert.equal(note[1], "en", name);
    }
    assert.equal(await js("() => document.querySelector('h1').textContent"), "Karvelune");
});

test("each press is told politely, and refusals as alerts", async () => {
    await open();
    assert.equal(await attribute("said", "aria-live"), "polite");
    assert.equal(await attribute("Memo1", "aria-live"), null);
    for (let i = 0; i < 2; ++i) {
        await click("Button1");
        const whole = await memo();
        const lines = (whole.split("\n").length > 3 ? whole.split("\n\n").at(-1) : whole).replace(/\n+$/, "");
        await until("the live region", "(lines) => document.getElementById('said').textContent === lines", lines);
    }
    await paste("edPrefixe", "x");
    assert.equal(await attribute("box", "role"), "alertdialog");
    assert.equal(await attribute("box-text", "lang"), "en");
    // the icon is drawn, not a glyph some font may lack
    assert.deepEqual(await js("() => { const r = document.getElementById('box-icon').getBoundingClientRect(); " +
        "return [r.width, r.height]; }"), [32, 32]);
    assert.equal(await js("() => getComputedStyle(document.getElementById('box-text'), '::before').content"), "none");
    await dismiss();
    await paste("edPrefixe", "3");
    await click("Button3");
    assert.equal(await attribute("box", "role"), "dialog");
    assert.equal(await js("() => getComputedStyle(document.getElementById('box-icon')).display"), "none");
    await dismiss();
});

// ---- the link of a name -----------------------------------------------------------

// Presses Share this name with the clipboard allowed; the link it copied.
async function share() {
    await grantClipboard();
    await js("() => navigator.clipboard.writeText('')");
    await click("share");
    await until("the share status", "() => document.getElementById('share-status').textContent !== ''");
    assert.equal(await text("share-status"), "The link of this name is copied: paste it to share the name.");
    return clipboard();
}
const hashOf = (link) => new URL(link).hash.slice(1);
const paramsOf = (link) => Object.fromEntries(new URLSearchParams(hashOf(link)));

test("a share link opens the same name, and a press leaves it", async () => {
    await open();
    await paste("edComp", "1");
    await click("cbTraduire");
    await click("cbCompter");
    await click("Button1");
    const lines = await memo();
    assert.equal(await address(), server.url); // a press leaves no link in the address bar
    const link = await share();
    assert.equal(await attribute("share-status", "role"), "status");
    const params = paramsOf(link);
    assert.equal(params.complement, "1");
    assert.match(params.seed, /^\d+$/);
    const expected = native("--seed", params.seed, "--count", "1", "--translate", "--letters",
        ...Groups.map((group) => `--${group}=${params[group]}`));
    assert.equal(`${lines}\n`, expected.stdout);
    await open(`#${hashOf(link)}`);
    assert.equal(await memo(), lines);
    assert.equal(await address(), link); // the name shown is the link's: the bar keeps it
    assert.equal(await value("edComp"), "1");
    assert.deepEqual([await checked("cbTraduire"), await checked("cbCompter"), await checked("cbFourtz")],
        [true, true, false]);
    assert.equal(await text("notice"), "");
    assert.equal(await share(), link);
    // another press: another seed, and the bar no longer shows the old link
    const history = await js("() => history.length");
    await click("Button1");
    assert.equal(await address(), server.url);
    assert.equal(await text("share-status"), "");
    assert.notEqual(await share(), link);
    assert.equal(await js("() => history.length"), history);
});

test("links hold the counts' values", async () => {
    await open();
    const cases = [["edComp", `${"0".repeat(5000)}1`, "1"], ["edPrefixe", "$A", "10"], ["edRiviere", " 2", "2"],
        ["edSuffixe", `-${"0".repeat(3000)}3`, "-3"]];
    for (const [field, typed] of cases) await paste(field, typed);
    await click("Button1");
    const lines = await memo();
    const link = await share();
    assert.ok(link.length < server.url.length + 200, link);
    const params = paramsOf(link);
    for (const [field, , held] of cases) assert.equal(params[Groups[Fields.indexOf(field)]], held, field);
    await open(`#${hashOf(link)}`);
    assert.equal(await text("notice"), "");
    assert.equal(await memo(), lines);
});

test("a changed address shows its name, and Back and Forward walk them", async () => {
    await open();
    const names = async () => (await memo()).split(/\s+/).filter(Boolean); // a name a line, no options ticked
    const links = [];
    for (const seed of ["5", "6"]) {
        await js("(hash) => { location.hash = hash; }", `prefix=2&seed=${seed}`);
        await until("the link's name", "(count) => document.getElementById('Memo1').value.split(/\\s+/)" +
            ".filter(Boolean).length === count", links.length + 1);
        links.push((await names()).at(-1));
    }
    assert.equal(`${links[0]}\n\n`, native("--seed=5", "--count=1", "--prefix=2").stdout);
    assert.equal(await value("edPrefixe"), "2");
    await browser.back();
    await until("Back", "(name) => document.getElementById('Memo1').value.trim().split(/\\s+/).at(-1) === name",
        links[0]);
    assert.ok((await address()).endsWith("#prefix=2&seed=5"));
    await browser.forward();
    await until("Forward", `(name) => { const names = document.getElementById('Memo1').value.split(/\\s+/)
        .filter(Boolean); return names.at(-1) === name && names.length === 4; }`, links[1]);
    await js("() => { location.hash = 'seed=abc'; }");
    await until("the notice", "() => document.getElementById('notice').textContent !== ''");
    assert.equal(await text("notice"), "This address holds no name the page can show; the page is left as it was.");
    assert.equal(await value("edPrefixe"), "2");
    await click("Button1"); // the bad link's notice goes at the next press
    assert.equal(await text("notice"), "");
    assert.equal(await shown("notice"), false);
    assert.equal(await address(), server.url);
});

test("presses add no history entry", async () => {
    await open("#prefix=1&seed=9");
    const history = await js("() => history.length");
    await js("() => { const b = document.getElementById('Button1'); for (let i = 0; i < 300; ++i) b.click(); }");
    assert.equal((await memo()).split("\n\n").length - 1, 300);
    assert.equal(await js("() => history.length"), history);
    assert.equal(await address(), server.url);
});

test("a touch screen shares through the share sheet; without a clipboard the link is there to copy", async () => {
    await browser.cdp("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
    try {
        await open();
        assert.equal(await js("() => matchMedia('(pointer: coarse)').matches"), true);
        await js(`() => Object.defineProperty(navigator, "share", {
            value: (data) => { window.shared = data; return Promise.resolve(); } })`);
        await click("Button1");
        await click("share");
        await until("the share status", "() => document.getElementById('share-status').textContent !== ''");
        assert.equal(await text("share-status"), "The link of this name was shared.");
        const shared = await js("() => window.shared");
        assert.equal(`${shared.text}\n`, await memo());
        assert.ok(shared.url.startsWith(`${server.url}#`));
    } finally {
        await browser.cdp("Emulation.setTouchEmulationEnabled", { enabled: false });
    }
    await open();
    await js(`() => Object.defineProperty(navigator.clipboard, "writeText",
        { value: () => Promise.reject(new Error("denied")) })`);
    await click("Button1");
    await click("share");
    await until("the share status", "() => document.getElementById('share-status').textContent !== ''");
    assert.equal(await text("share-status"), "Copy the selected link to share this name.");
    assert.equal(await active(), "share-link");
    const link = await value("share-link");
    assert.equal(await js("() => { const f = document.activeElement; " +
        "return f.value.slice(f.selectionStart, f.selectionEnd); }"), link);
    await open(link.slice(server.url.length));
    assert.equal(await text("notice"), "");
});

test("hostile or malformed addresses are ignored", async () => {
    const addresses = [...Payloads.map((p) => `#prefix=${encodeURIComponent(p)}&seed=1`),
        "#seed=abc", "#seed=18446744073709551616", "#prefix=1&prefix=2&seed=1", "#prefix=3",
        "#%E0%A4%A&seed=1", "#prefix=2001&seed=1", "#onload=1&seed=1", "#seed=1&translate=yes",
        `#${"a".repeat(100000)}`, `#seed=${"9".repeat(5000)}`, "#<script>window.pwned=1</script>"];
    for (const hash of addresses) {
        const what = hash.slice(0, 60);
        await open(hash);
        assert.equal(await shown("notice"), true, what);
        assert.ok(!(await text("notice")).includes("\n"), what);
        assert.equal(await js("() => document.querySelectorAll('#notice *').length"), 0, what);
        assert.equal(await box(), null, what);
        assert.equal(await memo(), "", what);
        assert.equal(await value("edPrefixe"), "3", what);
        assert.equal(await text("lbPoss"), "Acduellement 17160 meilichkeiten !", what);
        await assertNoPayloadRan();
    }
});

// ---- bad input ---------------------------------------------------------------------

test("hostile pastes are text, refused in the window's words where karvelune-names refuses them", async () => {
    await open();
    const corpus = path.join(source, "fuzz/corpus/ReadCountFuzz");
    const texts = [...fs.readdirSync(corpus).sort().map((name) => new TextDecoder().decode(
        fs.readFileSync(path.join(corpus, name)))), ...Payloads];
    // What a field holds of each text (a text field drops line breaks), and
    // whether karvelune-names refuses it as a count of each group: asked of
    // the program several at a time.
    const held = await js(`(texts) => texts.map((text) => {
        const field = document.createElement("input");
        field.type = "text";
        field.value = text;
        return field.value;
    })`, texts);
    const cases = held.flatMap((text, i) => (text.includes("\0") ? []
        : Groups.map((group, g) => ({ typed: texts[i], held: text, field: Fields[g], group }))));
    const queue = [...cases];
    await Promise.all([1, 2, 3, 4].map(async () => {
        for (let next = queue.shift(); next; next = queue.shift()) {
            const { stderr } = await run(program, [`--${next.group}=${next.held}`, "--count=0"]);
            next.refused = stderr.includes("is not a valid integer value");
        }
    }));
    for (const { typed, held: text, field, refused } of cases) {
        const what = `${field}: ${JSON.stringify(typed.slice(0, 40))}`;
        assert.equal(await paste(field, typed), text, what);
        if (!refused) { // a number, maybe a large one
            assert.equal(await box(), null, what);
        } else {
            assert.deepEqual(await box(), ["Karvelune", `'${elide(text)}' is not a valid integer value.`], what);
            assert.equal(await js("() => document.getElementById('box-text').children.length"), 0, what);
            await dismiss();
        }
        await paste(field, "1");
        await assertNoPayloadRan();
    }
    await paste("Memo1", Payloads[0]);
    await click("Button1");
    assert.ok((await memo()).startsWith(`${Payloads[0]}\n`));
    await assertNoPayloadRan();
});

test("a huge paste keeps the dialog on screen", async () => {
    try {
        for (const [width, height] of [[800, 900], [360, 640]]) {
            await browser.size(width, height);
            await open();
            await paste("edRiviere", `${"9".repeat(50000)}\n${"x".repeat(50000)}`);
            assert.notEqual(await box(), null);
            const outside = await js(`() => ["box", "box-ok"].filter((id) => {
                const r = document.getElementById(id).getBoundingClientRect();
                return r.left < 0 || r.top < 0 || r.right > innerWidth || r.bottom > innerHeight;
            })`);
            assert.deepEqual(outside, [], `${width} px`);
            await dismiss();
            assert.equal(await box(), null);
        }
    } finally {
        await browser.size(800, 900);
    }
});

// ---- names in bulk -------------------------------------------------------------------

const downloaded = () => new Set(fs.readdirSync(browser.downloads));
// Opens the page, fills the download panel's fields and starts a download;
// the files there were before it.
async function download(fields) {
    await open();
    await js("() => { document.getElementById('download').open = true; }");
    for (const [id, wanted] of Object.entries(fields)) {
        if (typeof wanted === "boolean") {
            if ((await checked(id)) !== wanted) await click(id);
        } else if (await js("(id) => document.getElementById(id).tagName === 'SELECT'", id)) {
            await js("(id, wanted) => { document.getElementById(id).value = wanted; }", id, wanted);
        } else {
            await paste(id, wanted);
        }
    }
    const before = downloaded();
    await click("dl-start");
    return before;
}
// The files downloaded since `before`, once the browser has given them their
// names (it writes into a hidden or .crdownload file first).
async function newFiles(before) {
    const end = Date.now() + 30000;
    for (;;) {
        const files = [...downloaded()].filter((name) => !before.has(name) && !name.endsWith(".crdownload") &&
            !name.startsWith("."));
        if (files.length > 0) return files.map((name) => path.join(browser.downloads, name));
        assert.ok(Date.now() < end, "no file was downloaded");
        await sleep(50);
    }
}
const statusIs = (pattern) => until(`the status ${pattern}`,
    "(pattern) => new RegExp(pattern).test(document.getElementById('dl-status').textContent)", pattern);
const startEnabled = () => until("the download's end", "() => !document.getElementById('dl-start').disabled");
const progress = () => js("() => document.getElementById('dl-progress').value");

test("a download is karvelune-names' output", async () => {
    const before = await download({ "dl-count": "2000", "dl-format": "csv", "dl-seed": "7", "dl-unique": true,
        "dl-min": "30" });
    await statusIs("^Done");
    const [file] = await newFiles(before);
    const expected = spawnSync(program, ["--count=2000", "--format=csv", "--seed=7", "--unique", "--min-letters=30"]);
    assert.ok(fs.readFileSync(file).equals(expected.stdout));
    assert.equal(await progress(), 1);
});

test("a download's settings are refused as karvelune-names refuses them, and its count capped", async () => {
    await download({ "dl-count": "5", "dl-min": "900" });
    await startEnabled();
    // the library's reason, as a sentence of the panel's
    const refused = native("--count=5", "--min-letters=900", "--seed=1").stderr.trim().replace(/^karvelune-names: /, "");
    const ranges = (line) => line.replace(/\d+ to \d+/g, "");
    assert.equal(ranges(await text("dl-status")), ranges(`${refused.charAt(0).toUpperCase()}${refused.slice(1)}.`));
    await download({ "dl-count": "1000001" });
    assert.ok((await text("dl-status")).includes("1,000,000"));
    assert.equal(await js("() => document.getElementById('dl-start').disabled"), false);
});

test("a download shows its progress, leaves the page answering, and cancels", async () => {
    await download({ edPrefixe: "5", "dl-count": "1000000", "dl-format": "list", "dl-unique": true });
    await until("progress", "() => { const v = document.getElementById('dl-progress').value; return v > 0 && v < 1; }");
    await click("Button3"); // the page answers while the names are written
    assert.equal((await box())[1], Help[0]);
    await dismiss();
    await click("dl-cancel");
    assert.equal(await text("dl-status"), "Cancelled.");
    assert.equal(await js("() => document.getElementById('dl-start').disabled"), false);
});

test("a download reads numbers as the panel shows them", async () => {
    const before = await download({ "dl-count": " 1,000 ", "dl-format": "list", "dl-seed": " 12 " });
    await statusIs("^Done");
    const [file] = await newFiles(before);
    assert.equal(path.basename(file), "karvelune-names-12-list.txt");
    assert.equal(fs.readFileSync(file, "utf8"), native("--count=1000", "--format=list", "--seed=12").stdout);
    const refusals = [
        [{ "dl-count": "1e6" }, "How many names: '1e6' is not a whole number from 0 to 1,000,000."],
        [{ "dl-count": "" }, "How many names: write a whole number from 0 to 1,000,000."],
        [{ "dl-count": "0" }, "How many names is 0: there is nothing to download."],
        [{ "dl-seed": "-5" }, "Seed: '-5' is not a whole number from 0 to 18,446,744,073,709,551,615."],
        [{ "dl-min": "9", "dl-max": "3" }, "Letters: at least 9 is more than at most 3."],
        [{ edSuffixe: "x" }, "'x' is not a valid integer value."], // the window's own words
    ];
    for (const [fields, expected] of refusals) {
        const what = JSON.stringify(fields);
        await open();
        await js("() => { document.getElementById('download').open = true; }");
        for (const [id, typed] of Object.entries(fields)) {
            await paste(id, typed);
            if (await box()) await dismiss(); // the form's dialog for a bad count, at once as in the window
        }
        const earlier = downloaded();
        await click("dl-start");
        assert.equal(await text("dl-status"), expected, what);
        assert.equal(await js("() => document.getElementById('dl-start').disabled"), false, what);
        await sleep(300);
        assert.deepEqual(downloaded(), earlier, what);
    }
});

test("a download estimates its size and refuses a file too large", async () => {
    await download({ edPrefixe: "1997", "dl-count": "1,000,000" });
    await startEnabled();
    assert.match(await text("dl-status"), /^That file would take about \d+(\.\d)? GB, more than a browser can hold/);
    assert.equal(await progress(), 0);
    const before = await download({ "dl-count": "200000", "dl-format": "csv" });
    await statusIs("about|^Done");
    assert.match(await text("dl-status"), /^Writing 200,000 names, about \d+(\.\d)? MB…$|^Done/);
    await statusIs("^Done");
    // The browser may still be writing the file: it lands before the next
    // test looks for its own.
    assert.equal((await newFiles(before)).length, 1);
});

test("a download leaves no state behind, and the keyboard goes from Download to Cancel and back", async () => {
    const before = await download({ "dl-count": "50", "dl-format": "text", "dl-seed": "3" });
    await statusIs("^Done");
    assert.equal(path.basename((await newFiles(before))[0]), "karvelune-names-3.txt");
    assert.equal(await shown("dl-file"), true);
    // a refusal after a success: no full bar, no old file offered
    await paste("dl-count", "abc");
    await click("dl-start");
    assert.ok((await text("dl-status")).startsWith("How many names"));
    assert.equal(await progress(), 0);
    assert.equal(await shown("dl-file"), false);
    assert.equal(await attribute("dl-file", "href"), null);
    // by keyboard: focus goes from Download to Cancel and back, never to the page
    const color = (id) => js("(id) => getComputedStyle(document.getElementById(id)).color", id);
    const disabled = await color("dl-cancel");
    assert.notEqual(await color("dl-start"), disabled);
    await paste("edPrefixe", "5");
    await paste("dl-count", "1000000");
    await keys("dl-format", "list");
    assert.equal(await value("dl-format"), "list");
    await js("() => { document.getElementById('dl-unique').checked = true; }");
    await js("() => document.getElementById('dl-start').focus()");
    await browser.press("Enter");
    assert.equal(await active(), "dl-cancel");
    assert.notEqual(await color("dl-cancel"), disabled);
    await until("progress", "() => { const v = document.getElementById('dl-progress').value; return v > 0 && v < 1; }");
    await browser.press("Enter");
    assert.equal(await text("dl-status"), "Cancelled.");
    assert.equal(await active(), "dl-start");
    assert.equal(await progress(), 0);
});

test("a download from the page opened from disk says what to do", async () => {
    await browser.goto(pathToFileURL(path.join(site, "index.html")).href);
    await browser.ready();
    await js("() => { document.getElementById('download').open = true; }");
    await click("dl-start");
    await startEnabled();
    const status = await text("dl-status");
    assert.ok(status.includes("Open the page from its address"), status);
    assert.doesNotMatch(status, /\bmake\b/);
});

// ---- accessibility and layout ------------------------------------------------------

// Every rule of axe-core, the best practices and the experimental ones
// included: each violation's rule, impact and elements.
async function axe() {
    await browser.script(Axe);
    return js(`async () => {
        const rules = Object.fromEntries(axe.getRules().map((rule) => [rule.ruleId, { enabled: true }]));
        const { violations } = await axe.run(document, { rules });
        return violations.map((v) => [v.id, v.impact, v.nodes.map((node) => node.target.join(" "))]);
    }`);
}

test("axe-core finds nothing, with a name in the box, with the box full and scrolling, and with the dialog open", async () => {
    // The window's design at its own size has its 13 px check boxes in rows
    // 16 px apart, closer than 24 px targets allow; on a phone they are
    // 24 px, 44 px apart.
    const designed = [["target-size", "serious", ["#cbTraduire", "#cbFourtz", "#cbCompter"]]];
    try {
        for (const width of [800, 360]) {
            await browser.size(width, 800);
            await open();
            const expected = width === 800 ? designed : [];
            await click("Button1");
            await js("() => { document.getElementById('download').open = true; }");
            assert.deepEqual(await axe(), expected, `${width} px`);
            for (let press = 1; press < 12; ++press) await click("Button1");
            assert.ok(await js("() => { const m = document.getElementById('Memo1'); " +
                "return m.scrollHeight > m.clientHeight; }"), "the box scrolls");
            assert.deepEqual(await axe(), expected, `${width} px, the box full`);
            await click("Button2");
            assert.deepEqual(await axe(), [], `${width} px, the dialog`); // the rest of the page is inert
            await dismiss();
            await paste("edPrefixe", "x");
            assert.deepEqual(await axe(), [], `${width} px, a refusal`);
            await dismiss();
        }
    } finally {
        await browser.size(800, 900);
    }
});

// Whatever of the form overlaps or is cut off: pairs of controls whose boxes
// (with the text that runs past them) overlap, fields and buttons whose text
// does not fit, controls outside the form or the page.
const Faults = `() => {
    const form = document.getElementById("TForm1");
    const outer = form.getBoundingClientRect();
    const parts = [...form.querySelectorAll("[data-ui]:not(fieldset), legend")];
    const name = (e) => e.dataset.ui || e.tagName;
    const faults = [];
    const boxes = parts.map((e) => {
        const r = e.getBoundingClientRect();
        const text = e.matches("label, legend, .label");
        if (!text && !e.classList.contains("memo") &&
            (e.scrollWidth > e.clientWidth + 1 || e.scrollHeight > e.clientHeight + 1))
            faults.push("cut off: " + name(e));
        return { left: r.left, top: r.top, right: r.left + Math.max(r.width, text ? e.scrollWidth : 0),
            bottom: r.top + Math.max(r.height, text ? e.scrollHeight : 0) };
    });
    boxes.forEach((a, i) => {
        if (a.left < outer.left - 1 || a.right > outer.right + 1 || a.top < outer.top - 1 ||
            a.bottom > outer.bottom + 1 || a.right > document.documentElement.clientWidth)
            faults.push("outside: " + name(parts[i]));
        boxes.forEach((b, j) => {
            if (j > i && !parts[i].contains(parts[j]) && !parts[j].contains(parts[i]) &&
                Math.min(a.right, b.right) - Math.max(a.left, b.left) > 1 &&
                Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top) > 1)
                faults.push("overlap: " + name(parts[i]) + " " + name(parts[j]));
        });
    });
    return faults;
}`;

// The text-spacing override of WCAG 1.4.12, as a visitor's style sheet sets
// it on every element.
const TextSpacing = `() => {
    for (const e of document.querySelectorAll("*")) {
        e.style.setProperty("line-height", "1.5", "important");
        e.style.setProperty("letter-spacing", "0.12em", "important");
        e.style.setProperty("word-spacing", "0.16em", "important");
    }
    for (const e of document.querySelectorAll("p")) e.style.setProperty("margin-bottom", "2em", "important");
}`;

test("text that grows never overlaps or is cut off", async () => {
    try {
        for (const width of [800, 360]) {
            await browser.size(width, 900);
            await open();
            assert.deepEqual(await js(Faults), [], `${width} px, as designed`);
            if (width === 800) assert.equal(await attribute("TForm1", "class"), "window"); // the window as designed
            await js(TextSpacing);
            await until(`no fault at ${width} px with the text spaced`, `() => (${Faults})().length === 0`);
        }
    } finally {
        await browser.size(800, 900);
    }
    // A minimum font size is the profile's: a browser of its own.
    const large = await launch("chromium", { prefs: { webkit: { webprefs: { minimum_font_size: 16 } } } });
    try {
        await large.open(server.url);
        assert.deepEqual(await large.js(Faults), []);
        assert.equal(await large.js("() => document.getElementById('TForm1').className"), "window flow");
    } finally {
        await large.close();
    }
});

test("a phone has large text and targets", async () => {
    try {
        await browser.size(360, 740);
        await open();
        await js("() => { document.getElementById('download').open = true; }");
        await click("Button1");
        const small = await js(`() => [...document.querySelectorAll("body *")]
            .filter((e) => e.checkVisibility({ visibilityProperty: true }) && !e.closest(".unseen") &&
                [...e.childNodes].some((n) => n.nodeType === 3 && n.textContent.trim()))
            .map((e) => [e.id || e.tagName, parseFloat(getComputedStyle(e).fontSize)])
            .filter(([, size]) => size < 16)`);
        assert.deepEqual(small, []);
        const targets = await js(`() => [...document.querySelectorAll("input, button, select, summary, a[href], .memo")]
            .filter((e) => e.checkVisibility()).map((e) => { const r = e.getBoundingClientRect();
                return [e.id || e.tagName, e.type || "", Math.round(r.width), Math.round(r.height)]; })`);
        for (const [id, kind, width, height] of targets) {
            const least = kind === "checkbox" || id === "share" ? 24 : 44;
            assert.ok(Math.min(width, height) >= least, `${id} ${width}x${height}`);
        }
    } finally {
        await browser.size(800, 900);
    }
});

test("the layout is the design, and on a phone it fits the screen with text no smaller", async () => {
    await open();
    const rects = await js(`(names) => {
        const origin = document.getElementById("TForm1").getBoundingClientRect();
        return Object.fromEntries(names.map((name) => {
            const r = document.querySelector("[data-ui=" + name + "]").getBoundingClientRect();
            return [name, [r.left - origin.left, r.top - origin.top, r.width, r.height]];
        }));
    }`, Object.keys(Design));
    const near = (a, b) => Math.abs(a - b) <= 3;
    for (const [name, control] of Object.entries(Design)) {
        const [left, top, width, height] = rects[name];
        assert.ok(near(left, control.x) && near(top, control.y), `${name} at ${left},${top}`);
        if (control.class !== "QLabel") // a label is as wide as its text
            assert.ok(near(width, control.width) && near(height, control.height), `${name} ${width}x${height}`);
    }
    const sizes = "() => [...document.querySelectorAll('[data-ui]')].map((e) => parseFloat(getComputedStyle(e).fontSize))";
    const desk = await js(sizes);
    assert.equal(await js("() => parseFloat(getComputedStyle(document.getElementById('Button1')).fontSize)"), 27);
    assert.equal(await js("() => parseFloat(getComputedStyle(document.getElementById('Label2')).fontSize)"), 11);
    try {
        await browser.size(360, 740);
        await open();
        await click("Button1");
        const faults = await js(`(names) => {
            const width = document.documentElement.clientWidth;
            const faults = document.documentElement.scrollWidth > width ? ["the page scrolls sideways"] : [];
            for (const name of names) {
                const e = document.querySelector("[data-ui=" + name + "]");
                const r = e.getBoundingClientRect();
                if (r.left < 0 || r.right > width) faults.push("outside: " + name);
                if (e.scrollWidth > e.clientWidth + 1 && !e.classList.contains("memo")) faults.push("cut off: " + name);
            }
            return faults;
        }`, Object.keys(Design));
        assert.deepEqual(faults, []);
        const phone = await js(sizes);
        desk.forEach((size, i) => assert.ok(phone[i] >= size, `${i}: ${phone[i]} < ${size}`));
    } finally {
        await browser.size(800, 900);
    }
});

test("the page opened from disk works and asks for nothing it may not have there", async () => {
    browser.messages(); // what earlier pages said
    await browser.goto(pathToFileURL(path.join(site, "index.html")).href);
    await browser.ready();
    await click("Button1");
    assert.equal((await memo()).split("\n").length, 2);
    assert.equal(await text("lbPoss"), "Acduellement 17160 meilichkeiten !");
    // nothing the page may not have from disk: no preload, no manifest, no error
    assert.equal(await js("() => document.querySelectorAll('link[rel=preload], link[rel=manifest]').length"), 0);
    assert.deepEqual(browser.messages(), []);
    await open();
    // served, the page names its manifest once it has loaded and is idle
    const manifest = await until("the manifest",
        "() => document.querySelector('link[rel=manifest]')?.getAttribute('href')");
    assert.equal(manifest, "manifest.webmanifest");
});

test("the page works offline once visited", async () => {
    await open();
    // The service worker takes the page from the load after it is in place.
    const end = Date.now() + 30000;
    while (!(await js("() => navigator.serviceWorker.controller !== null"))) {
        assert.ok(Date.now() < end, "no service worker took the page");
        await browser.reload();
        await browser.ready();
    }
    await server.close();
    try {
        await browser.goto(`${server.url}?offline`);
        await browser.ready();
        await click("Button1");
        assert.equal((await memo()).split("\n").length, 2);
    } finally {
        await server.reopen();
    }
});
