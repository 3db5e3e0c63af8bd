// One press of Hopla ! in the web page, in headless Chromium (Debian's
// chromium, driven and the site served as the page's tests do:
// tests/web/browsers.mjs and serve.mjs), with 100,000 names in the output
// box, against a press into an empty box, and against the first presses into
// a box emptied once (as the window's benchmark compares its last presses
// with its first), each in a tab of its own, in rounds that alternate them.
// An empty box is emptied before every press: its new name fits, and the box
// does not scroll. From its third press on, a box emptied once scrolls to
// bring each new name into view, as does a full one.
//
// A press is timed from the click to the end of its work: the name drawn,
// the lines added and the box laid out to bring the name into view (the
// press itself asks for that layout); the paint that follows is not. Between
// timed presses the page gets a frame, so that each press starts from a
// painted page, and each series starts with 5 presses that are not timed, so
// that the page has settled after the box was filled at once.
//
//   node press_bench.mjs SITE_DIR KARVELUNE_NAMES [ROUNDS]
import { spawnSync } from "node:child_process";
import { launch } from "../../tests/web/browsers.mjs";
import { Isolated, serve } from "../../tests/web/serve.mjs";
import { roundsOf, work } from "../brief.mjs";

const [site, program, rounds = roundsOf(5)] = process.argv.slice(2);
const Rounds = Number(rounds);
const Names = work(100_000);
const Presses = work(20); // timed presses of each kind in a round

// Presses timed in the page: `empty` clears the box before each one (true)
// or once, before the untimed ones ("once"). Resolves to the milliseconds
// of every press.
const Press = `async (count, empty) => {
    const warmUp = 5;
    const memo = document.getElementById("Memo1");
    const button = document.getElementById("Button1");
    const frame = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
    const times = [];
    for (let i = 0; i < warmUp + count; ++i) {
        if (empty === true || (empty === "once" && i === 0)) memo.value = "";
        await frame();
        const start = performance.now();
        button.click();
        if (i >= warmUp) times.push(performance.now() - start);
    }
    await frame();
    return times;
}`;

const median = (values) => {
    const sorted = [...values].sort((a, b) => a - b);
    const middle = sorted.length >> 1;
    return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
// The value below which 19 twentieths of the values fall (as Python's
// statistics.quantiles(n=20)[-1], its default exclusive method).
const slowest = (values) => {
    const sorted = [...values].sort((a, b) => a - b);
    const at = (sorted.length + 1) * 19 / 20 - 1;
    const low = Math.max(0, Math.min(sorted.length - 1, Math.floor(at)));
    const high = Math.min(sorted.length - 1, low + 1);
    return sorted[low] + (sorted[high] - sorted[low]) * (at - Math.floor(at));
};

// What 100,000 presses leave in the box: each press's lines, an empty line
// after the name, joined by line feeds, as the page joins them.
const presses = spawnSync(program, [`--count=${Names}`, "--seed=1"], { encoding: "utf8", maxBuffer: 1 << 28 });
if (presses.status !== 0) throw new Error(`press bench: ${presses.stderr}`);
const full = presses.stdout.slice(0, -1);

// The site, isolated from other origins, so that the page's clock counts in
// microseconds rather than tenths of a millisecond.
const server = await serve(site, { headers: Isolated });
const browser = await launch("chromium", { width: 800, height: 900 });
try {
    // Tabs side by side: a box kept empty, one emptied at the start of each
    // round, one filled once.
    const tabs = { empty: browser, first: await browser.newTab(), full: await browser.newTab() };
    for (const tab of Object.values(tabs)) await tab.open(server.url);
    await tabs.full.js("(text) => { document.getElementById('Memo1').value = text; }", full);
    if (!(await tabs.full.js("() => crossOriginIsolated")))
        throw new Error("press bench: the page is not isolated, its clock too coarse");
    const held = await tabs.full.js("() => document.getElementById('Memo1').getElementsByTagName('br').length");
    if (held !== Names) throw new Error(`press bench: the box holds ${held} names, not ${Names}`);
    const times = { empty: [], first: [], full: [] };
    const clearing = { empty: true, first: "once", full: false };
    for (let round = 0; round < Rounds; ++round) {
        for (const [kind, tab] of Object.entries(tabs)) {
            await tab.front();
            times[kind].push(...await tab.js(Press, Presses, clearing[kind]));
        }
    }
    const empty = median(times.empty);
    const filled = median(times.full);
    const least = (kind) => Math.min(...times[kind]).toFixed(2);
    const grouped = Names.toLocaleString("en");
    console.log(`press: ${Rounds * Presses} presses of each kind in ${Rounds} alternating rounds, ` +
        `median (min) into an empty box ${empty.toFixed(2)} ms (${least("empty")}), ` +
        `with ${grouped} names in the box ${filled.toFixed(2)} ms (${least("full")}): ` +
        `${(filled / empty).toFixed(2)} times; target at most 1.2`);
    console.log(`  the slowest twentieth of presses from ${slowest(times.empty).toFixed(2)} ms into an empty box, ` +
        `from ${slowest(times.full).toFixed(2)} ms with ${grouped} names`);
    const first = median(times.first);
    console.log(`  presses 6 to 25 into a box emptied once: median ${first.toFixed(2)} ms (${least("first")}); ` +
        `with ${grouped} names over them: ${(filled / first).toFixed(2)} times`);
} finally {
    await browser.close();
    await server.close();
}
