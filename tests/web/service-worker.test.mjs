// The page's service worker in Debian's chromium (browsers.mjs), on a copy
// of the built site that a test changes as a new version would: a visitor
// who comes back asks the network for the page alone, a new version shows on
// the first load after it is out and is then kept for offline use, the old
// one dropped. Each test serves its copy on a port, so an origin, of its own.
// Run by CTest with KARVELUNE_SITE (the built page).
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { after, afterEach, before, beforeEach, test } from "node:test";
import { launch } from "./browsers.mjs";
import { serve } from "./serve.mjs";

let browser;
before(async () => {
    browser = await launch("chromium");
});
after(async () => {
    await browser?.close();
});

let site;
let server;
beforeEach(async () => {
    site = path.join(fs.mkdtempSync(path.join(os.tmpdir(), "karvelune-site-")), "site");
    fs.cpSync(process.env.KARVELUNE_SITE, site, { recursive: true });
    server = await serve(site);
});
afterEach(async () => {
    await server.close();
    fs.rmSync(path.dirname(site), { recursive: true, force: true });
});

const visit = (address = "") => browser.open(server.url + address);
const version = () => /const Version = "(\w+)";/.exec(fs.readFileSync(path.join(site, "sw.js"), "utf8"))[1];
const build = () => browser.js("() => document.documentElement.dataset.build ?? null");
const press = () => browser.js(`() => {
    document.getElementById("Button1").click();
    return document.getElementById("Memo1").value;
}`);

// Once the service worker controls the page (from the load after it is in
// place): the names of its stores.
async function kept() {
    const end = Date.now() + 30000;
    while (!(await browser.js("() => navigator.serviceWorker.controller !== null"))) {
        assert.ok(Date.now() < end, "no service worker took the page");
        await browser.reload();
        await browser.ready();
    }
    return browser.js("() => caches.keys()");
}

test("a visitor who comes back asks for the page alone", async () => {
    await visit();
    assert.deepEqual(await kept(), [`karvelune-${version()}`]);
    for (let i = 0; i < 2; ++i) {
        server.requested.length = 0;
        await visit();
        assert.ok(await press());
        // The page, and the browser's check for a new service worker.
        const asked = new Set(server.requested);
        assert.ok([...asked].every((where) => ["/", "/sw.js"].includes(where)), server.requested.join(" "));
    }
});

test("a new version shows on the next load, then offline", async () => {
    await visit();
    const old = version();
    await kept();
    // A new version of the page's script and of the page that names it.
    const fresh = "0123456789abcdef";
    for (const name of ["index.html", "sw.js"]) {
        const file = path.join(site, name);
        fs.writeFileSync(file, fs.readFileSync(file, "utf8").replaceAll(old, fresh));
    }
    fs.appendFileSync(path.join(site, "karvelune-page.js"), '\ndocument.documentElement.dataset.build = "new";\n');
    await visit();
    assert.equal(await build(), "new");
    assert.ok(await press());
    const end = Date.now() + 30000;
    while ((await kept()).join() !== `karvelune-${fresh}`) {
        assert.ok(Date.now() < end, "the old version is still kept");
        await new Promise((resolve) => setTimeout(resolve, 50));
    }
    // Offline, the new version is the one kept.
    await server.close();
    try {
        await visit("?offline");
        assert.equal(await build(), "new");
        assert.ok(await press());
    } finally {
        await server.reopen();
    }
});
