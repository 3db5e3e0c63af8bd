// The web page's figures, in headless Chromium (Debian's chromium, driven
// and the site served as the page's tests do: tests/web/browsers.mjs and
// serve.mjs), all in one run, every figure against its floor measured beside
// it in rounds (min and median of each):
//
// - page weight: the bytes of every file the page loads until a press shows
//   a name, and with the copy the service worker keeps for offline use;
// - ready: what a visitor waits for. From the navigation's start a poller
//   clicks "Hopla !" with the pointer, as a visitor does, each click as soon
//   as the browser has handed the last to the page, until the output box
//   holds a name; the page is ready when that name is painted (its Element
//   Timing). Against the form-only page
//   (the built page with its scripts taken out: its first contentful paint)
//   and a blank page, both served from a second origin, outside the service
//   worker's reach; on a first visit (no cache, no service worker) and on a
//   repeat visit (the service worker installed, but stopped, as it is when a
//   visitor comes back); each round takes the five in another order;
// - bulk: a file of a million `list` names at the window's first settings,
//   in the download panel's own worker, against faker-js's
//   fakerFR.location.city() doing the same work in a worker (the names,
//   joined into one text, one Blob), and against the floor: the same module
//   writing the whole file into one buffer, then one Blob. Cold: a fresh
//   worker, as on a first click; warm: after 100,000 names in the same
//   worker.
//
//   node web_bench.mjs SITE_DIR FAKER_DIST [ROUNDS]
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { launch } from "../../tests/web/browsers.mjs";
import { serve } from "../../tests/web/serve.mjs";
import { roundsOf, work } from "../brief.mjs";

const [site, faker, rounds = roundsOf(15)] = process.argv.slice(2);
const Rounds = Number(rounds);
const Bench = path.dirname(fileURLToPath(import.meta.url));
const BulkNames = work(1_000_000);
const BulkRounds = roundsOf(7);
// The built page with its scripts taken out, and the hint that fetches the
// module for them.
const FormOnly = fs.readFileSync(path.join(site, "index.html"), "utf8")
    .replace(/<script\b[^>]*>.*?<\/script>\s*|<link rel="preload"[^>]*>\s*/gs, "");
// The site, with the benchmark's pages under /bench/, the peer under /faker/
// and the form-only page at /form-only.html.
const routes = { "/bench/": Bench, "/faker/": faker, "/form-only.html": { type: "text/html", body: FormOnly } };

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const median = (values) => {
    const sorted = [...values].sort((a, b) => a - b);
    const middle = sorted.length >> 1;
    return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const min = (values) => Math.min(...values);
const spread = (values) => `min ${min(values).toFixed(1)}, median ${median(values).toFixed(1)}`;
const size = (name) => fs.statSync(path.join(site, name)).size;
// The site's files behind the paths asked for ("/" is index.html).
const files = (paths) => [...new Set(paths.map((p) => (p.endsWith("/") ? "index.html" : p.replace(/^\//, ""))))]
    .sort();

// At the start of every document of the page's origin: once a click leaves
// a name in the box (this listener runs after the page's own), the lines
// are marked so that their first paint is timed (Element Timing), kept as
// window.namePainted.
const nameWatch = (origin) => `(() => {
    if (location.origin !== ${JSON.stringify(origin)}) return;
    new PerformanceObserver((list) => {
        for (const entry of list.getEntries())
            if (entry.identifier === "name" && window.namePainted === undefined) window.namePainted = entry.renderTime;
    }).observe({ type: "element", buffered: true });
    let marked = false;
    addEventListener("click", () => {
        const box = document.getElementById("Memo1");
        if (marked || box === null || box.textContent.trim() === "") return;
        marked = true;
        for (const element of box.querySelectorAll("*")) element.setAttribute("elementtiming", "name");
    });
})();`;

const FirstPaint = "() => performance.getEntriesByName('first-contentful-paint')[0]?.startTime ?? null";

// Fresh navigations, timed from the navigation's start; `button`, the middle
// of "Hopla !" in the page's view, `stop` the blank page the poller's visits
// start from.
function visits(browser, button, stop) {
    const go = async (address) => {
        await browser.goto("about:blank");
        await browser.goto(address);
    };
    return {
        // A first visit: nothing of the origin kept, not even in the cache.
        forget: async (origin) => {
            await browser.goto("about:blank");
            await browser.cdp("Storage.clearDataForOrigin", { origin, storageTypes: "all" });
            await browser.cdp("Network.clearBrowserCache");
        },
        blank: async (address) => {
            await go(address);
            return browser.until("the blank page's load", "() => performance.getEntriesByType('navigation')[0]" +
                "?.loadEventEnd || null");
        },
        form: async (address) => {
            await go(address);
            return browser.until("the form's first paint", FirstPaint);
        },
        // The moment a press's name shows: from the navigation's start, the
        // poller clicks "Hopla !" (`button`, its middle in the view) as a
        // visitor's pointer does, one click as soon as the browser has taken
        // the last, until a name is painted in the box. And, as `steps`, the
        // page's own first paint and the moment its press handler was in
        // place.
        page: async (address, steps = null) => {
            // From a page of the same site (another port), which the browser
            // leaves in the same process: a click sent while it changed
            // processes would never be answered.
            await browser.goto(stop);
            const loaded = browser.goto(address);
            const end = Date.now() + 60000;
            let painted = null;
            // The next click goes as soon as the browser has taken the last;
            // whether a name was painted is asked beside the clicks, not
            // between them.
            while (painted === null) {
                if (Date.now() > end) throw new Error("web bench: no name showed in the box");
                await Promise.race([browser.clickAt(button.x, button.y),
                    sleep(10000).then(() => { throw new Error("web bench: a click went unanswered"); })]);
                browser.js("() => window.namePainted ?? null").then((time) => { painted ??= time; }, () => {});
            }
            await loaded;
            if (steps) {
                const [paint, handler] = await browser.js(`() => [(${FirstPaint})(),
                    Number(document.documentElement.dataset.ready)]`);
                steps.paint.push(paint);
                steps.handler.push(handler);
            }
            return painted;
        },
        // Waits for the service worker to hold the site and control the
        // page, then stops it, as it is stopped when a visitor comes back
        // later.
        installed: async () => {
            const end = Date.now() + 60000;
            while (!(await browser.js("() => navigator.serviceWorker.controller !== null"))) {
                if (Date.now() > end) throw new Error("web bench: no service worker took the page");
                await browser.reload();
                await sleep(50);
            }
            await browser.js("() => navigator.serviceWorker.ready.then(() => true)");
            await browser.goto("about:blank");
            await browser.cdp("ServiceWorker.stopAllWorkers");
        },
    };
}

async function weight(browser, inside, button, stop) {
    const visit = visits(browser, button, stop);
    await visit.forget(inside.origin);
    inside.requested.length = 0;
    await visit.page(inside.url);
    // What the page asked for before its name showed (the service worker's
    // own requests come after).
    const loaded = files(await browser.js(`() => [location.pathname, ...performance.getEntriesByType("resource")
        .filter((r) => r.startTime < window.namePainted).map((r) => new URL(r.name).pathname)]`));
    await visit.installed();
    const everything = files(inside.requested);
    const kB = (names) => (names.reduce((sum, name) => sum + size(name), 0) / 1000).toFixed(1);
    console.log(`page weight: ${kB(loaded)} kB in ${loaded.length} files until a press shows a name ` +
        `(${loaded.join(", ")}); target at most 150 kB`);
    console.log("  with the offline copy the service worker keeps (the download worker and module too): " +
        `${kB(everything)} kB`);
}

async function ready(browser, inside, outside, button) {
    const visit = visits(browser, button, `${outside.url}bench/blank.html`);
    const steps = { first: { paint: [], handler: [] }, repeat: { paint: [], handler: [] } };
    // Each measure sets up what it needs, so that the rounds can take them
    // in any order.
    const measures = {
        "blank": () => visit.blank(`${outside.url}bench/blank.html`),
        "form first": async () => {
            await visit.forget(outside.origin);
            return visit.form(`${outside.url}form-only.html`);
        },
        "form repeat": async () => {
            await visit.form(`${outside.url}form-only.html`);
            return visit.form(`${outside.url}form-only.html`);
        },
        "page first": async () => {
            await visit.forget(inside.origin);
            return visit.page(inside.url, steps.first);
        },
        "page repeat": async () => {
            await visit.page(inside.url);
            await visit.installed();
            return visit.page(inside.url, steps.repeat);
        },
    };
    const kinds = Object.keys(measures);
    const times = Object.fromEntries(kinds.map((kind) => [kind, []]));
    for (let round = 0; round < Rounds; ++round)
        for (const kind of [...kinds.slice(round % kinds.length), ...kinds.slice(0, round % kinds.length)])
            times[kind].push(await measures[kind]());
    console.log(`ready: navigation to the first press's name on screen, ms, ${Rounds} rotated rounds ` +
        "(a pointer clicks Hopla ! from the navigation's start):");
    console.log(`  blank page outside the service worker's scope: ${spread(times.blank)}`);
    for (const when of ["first", "repeat"]) {
        const page = times[`page ${when}`];
        const form = times[`form ${when}`];
        console.log(`  ${when} visit: the name ${spread(page)}; the form-only page's first paint ${spread(form)}`);
        console.log(`    on the way, medians: the page's first paint ${median(steps[when].paint).toFixed(1)}, ` +
            `its press handler in place ${median(steps[when].handler).toFixed(1)}`);
        console.log(`    the page over the form-only page: ${(min(page) / min(form)).toFixed(2)} x at the min, ` +
            `${(median(page) / median(form)).toFixed(2)} x at the median (target at most 1.1); over the blank ` +
            `page: ${(median(page) / median(times.blank)).toFixed(2)} x at the median`);
    }
}

async function bulk(browser, outside) {
    await browser.goto(`${outside.url}bench/bulk.html`);
    const runs = [["cold", "list"], ["cold", "faker"], ["warm", "list"], ["warm", "floor"], ["warm", "faker"],
        ["warm", "csv"]];
    const key = ([when, kind]) => `${when} ${kind}`;
    const ms = Object.fromEntries(runs.map((run) => [key(run), []]));
    for (let round = 0; round < BulkRounds; ++round) {
        // Each round in another order, and a pause after each run, so that
        // no run always follows the one whose worker the browser is still
        // tearing down.
        for (const run of [...runs.slice(round % runs.length), ...runs.slice(0, round % runs.length)]) {
            await sleep(500);
            const seconds = await browser.js(`(kind, count, warm) =>
                bulkRun(kind, count, warm).then((seconds) => seconds, (error) => String(error))`,
            run[1], BulkNames, run[0] === "warm");
            if (typeof seconds !== "number") throw new Error(`web bench: ${key(run)} failed: ${seconds}`);
            ms[key(run)].push(seconds * 1000);
        }
    }
    const at = (name) => median(ms[name]);
    const least = (name) => min(ms[name]);
    console.log(`bulk: a file of ${BulkNames.toLocaleString("en")} names, ms, ${BulkRounds} rotated rounds, ` +
        "in a worker each:");
    for (const run of runs) console.log(`  ${key(run)}: ${spread(ms[key(run)])}`);
    console.log(`  cold click, list: ${(at("cold faker") / at("cold list")).toFixed(2)} x faker-js cold at the ` +
        `median, ${(least("cold faker") / least("cold list")).toFixed(2)} x at the min; target at least 9`);
    console.log(`    the floor, warm, over faker-js cold: ${(at("cold faker") / at("warm floor")).toFixed(2)} x ` +
        `at the median, ${(least("cold faker") / least("warm floor")).toFixed(2)} x at the min: ` +
        "as far as any cold click can go in this browser");
    console.log(`  warm, list: ${(at("warm faker") / at("warm list")).toFixed(2)} x faker-js warm; ` +
        `${(at("warm list") / at("warm floor")).toFixed(2)} x the floor at the median, ` +
        `${(least("warm list") / least("warm floor")).toFixed(2)} x at the min; target at most 1.1`);
    console.log(`  warm, csv: ${(at("warm faker") / at("warm csv")).toFixed(2)} x faker-js warm`);
}

const inside = await serve(site, { routes });
const outside = await serve(site, { routes });
const browser = await launch("chromium");
try {
    await browser.cdp("ServiceWorker.enable");
    await browser.atEveryStart(nameWatch(inside.origin));
    await browser.open(inside.url);
    const button = await browser.js(`() => {
        const box = document.getElementById("Button1").getBoundingClientRect();
        return { x: box.left + box.width / 2, y: box.top + box.height / 2 };
    }`);
    await weight(browser, inside, button, `${outside.url}bench/blank.html`);
    await ready(browser, inside, outside, button);
    await bulk(browser, outside);
} finally {
    await browser.close();
    await inside.close();
    await outside.close();
}
