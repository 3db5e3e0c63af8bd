// The installed npm package imported by a plain page (page.html, a
// <script type="module"> with no bundler) in Debian's chromium, driven and
// served as the page's own tests are (../browsers.mjs, ../serve.mjs): the
// names and a refusal are karvelune-names', and the page loads nothing but
// the package's own files. Run by run.sh with KARVELUNE_APP (where the
// package is installed) and KARVELUNE_NAMES (the program).
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import test from "node:test";
import { launch } from "../browsers.mjs";
import { serve } from "../serve.mjs";

const cli = (...args) => spawnSync(process.env.KARVELUNE_NAMES, args, { encoding: "utf8" });

test("a plain page gets karvelune-names' names and refusals from the package alone", async () => {
    const server = await serve(process.env.KARVELUNE_APP);
    const browser = await launch("chromium");
    let result;
    try {
        await browser.goto(`${server.url}page.html`);
        result = await browser.until("the page's result", "() => window.result ?? null");
    } finally {
        await browser.close();
        await server.close();
    }
    assert.equal(result.error, undefined, result.error);
    assert.deepEqual(result.list, cli("-s", "2026", "-n", "20", "--prefix", "2", "-f", "list").stdout.split("\n")
        .filter(Boolean));
    assert.equal(result.seed, "2026");
    assert.deepEqual(result.records, cli("-s", "7", "-n", "5", "-t", "-l", "-f", "jsonl").stdout.split("\n")
        .filter(Boolean).map((line) => JSON.parse(line)));
    assert.equal(`karvelune-names: ${result.refused}\n`, cli("-n", "5", "--min-letters", "500").stderr);
    assert.ok(result.loaded.length > 0);
    for (const address of result.loaded) assert.ok(address.startsWith(`${server.url}node_modules/karvelune/`), address);
});
