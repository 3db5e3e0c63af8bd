// The npm package as applications take it: installed from its tarball into
// an empty folder, offline, beside a small application (app/), which esbuild,
// webpack and Vite each bundle for browsers with no configuration of their
// own and no warning; each bundle then runs in Chromium (tests/web/
// browsers.mjs), on the page and in a module worker, against karvelune-names.
// TypeScript compiles the application's typed programs, --strict; and the
// browser example (examples/browser) is built as its comment says and shows
// karvelune-names' names. The tools come from this folder's package-lock.json
// (npm ci, done by make test).
//   KARVELUNE_TARBALL=... KARVELUNE_NAMES=... KARVELUNE_SCRATCH=... node --test bundlers.test.mjs
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { after, before, test } from "node:test";
import { fileURLToPath } from "node:url";

import * as esbuild from "esbuild";
import * as vite from "vite";
import webpack from "webpack";

import { launch } from "../web/browsers.mjs";
import { serve } from "../web/serve.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const tarball = path.resolve(process.env.KARVELUNE_TARBALL);
const program = process.env.KARVELUNE_NAMES;
const scratch = path.resolve(process.env.KARVELUNE_SCRATCH);
const app = path.join(scratch, "app");

const cli = (...args) => spawnSync(program, args, { encoding: "utf8" });
const jsonl = (text) => text.split("\n").filter(Boolean).map((line) => JSON.parse(line));

let browser;
before(async () => {
    fs.rmSync(scratch, { recursive: true, force: true });
    fs.cpSync(path.join(here, "app"), app, { recursive: true });
    fs.writeFileSync(path.join(app, "package.json"), '{ "name": "app", "private": true, "type": "module" }\n');
    const installed = spawnSync("npm", ["install", "--offline", "--no-audit", "--no-fund", "--loglevel=error", tarball],
        { cwd: app, encoding: "utf8" });
    assert.equal(installed.status, 0, installed.stderr);
    browser = await launch("chromium");
});
after(() => browser?.close());

// What the application leaves on its page, built into `dist`.
async function runIn(dist) {
    const server = await serve(dist);
    try {
        await browser.open(`${server.url}index.html`);
        return await browser.js("() => window.result");
    } finally {
        server.close();
    }
}

function check(result) {
    assert.equal(result.error, undefined, result.error);
    assert.deepEqual(result.list, cli("-s", "2026", "-n", "20", "--prefix", "2", "-f", "list").stdout.split("\n").slice(0, -1));
    assert.equal(result.seed, "2026");
    assert.deepEqual(result.records, jsonl(cli("-s", "7", "-n", "5", "-t", "-l", "-f", "jsonl").stdout));
    const refused = /^karvelune-names: (.*)\n$/.exec(cli("-n", "5", "--min-letters", "500").stderr)[1];
    assert.equal(result.refused, `Error: ${refused}`);
    assert.deepEqual(result.worker, { list: cli("-s", "7", "-n", "5", "-u", "-f", "list").stdout.split("\n").slice(0, -1) });
}

test("esbuild bundles it with no warning, and the bundle runs", async () => {
    const dist = path.join(app, "dist-esbuild");
    // esbuild leaves new URL("./worker.js", import.meta.url) as it is: the
    // worker is an entry of its own, beside the page's.
    const built = await esbuild.build({
        entryPoints: [path.join(app, "main.js"), path.join(app, "worker.js")], absWorkingDir: app,
        bundle: true, format: "esm", minify: true, outdir: dist, logLevel: "silent",
    });
    assert.deepEqual(built.warnings, []);
    fs.copyFileSync(path.join(app, "index.html"), path.join(dist, "index.html"));
    check(await runIn(dist));
});

test("webpack bundles it with no warning, and the bundle runs", async () => {
    const dist = path.join(app, "dist-webpack");
    const stats = await new Promise((resolve, reject) => {
        webpack({ mode: "production", context: app, entry: "./main.js", output: { path: dist, filename: "main.js" } },
            (error, result) => (error ? reject(error) : resolve(result)));
    });
    const { errors, warnings } = stats.toJson({ all: false, errors: true, warnings: true });
    assert.deepEqual(errors, []);
    assert.deepEqual(warnings, []);
    fs.writeFileSync(path.join(dist, "index.html"),
        fs.readFileSync(path.join(app, "index.html"), "utf8").replace(' type="module"', ""));
    check(await runIn(dist));
});

test("Vite bundles it with no warning, and the bundle runs", async () => {
    const dist = path.join(app, "dist-vite");
    const said = [];
    const logger = vite.createLogger("info", { allowClearScreen: false });
    logger.warn = (message) => said.push(message);
    logger.warnOnce = logger.warn;
    logger.error = (message) => said.push(message);
    logger.info = () => {};
    await vite.build({ root: app, configFile: false, customLogger: logger, build: { outDir: dist } });
    assert.deepEqual(said, []);
    check(await runIn(dist));
});

test("tsc --strict compiles the typed programs, for Node.js and for bundlers", () => {
    const tsc = path.join(here, "node_modules/typescript/bin/tsc");
    for (const project of ["tsconfig.json", "tsconfig.bundler.json"]) {
        const compiled = spawnSync(process.execPath, [tsc, "-p", path.join(app, project)], { encoding: "utf8" });
        assert.equal(compiled.status, 0, `${project}: ${compiled.stdout}${compiled.stderr}`);
    }
});

test("the browser example builds as it says and shows karvelune-names' names", async () => {
    const example = path.join(scratch, "example");
    fs.cpSync(path.join(here, "../../examples/browser"), example, { recursive: true });
    fs.writeFileSync(path.join(example, "package.json"), '{ "private": true }\n');
    const installed = spawnSync("npm", ["install", "--offline", "--no-audit", "--no-fund", "--loglevel=error", tarball],
        { cwd: example, encoding: "utf8" });
    assert.equal(installed.status, 0, installed.stderr);
    // npx esbuild main.js --bundle --format=esm --outdir=dist && cp index.html dist/
    const dist = path.join(example, "dist");
    const built = await esbuild.build({ entryPoints: [path.join(example, "main.js")], absWorkingDir: example,
        bundle: true, format: "esm", outdir: dist, logLevel: "silent" });
    assert.deepEqual(built.warnings, []);
    fs.copyFileSync(path.join(example, "index.html"), path.join(dist, "index.html"));
    const server = await serve(dist);
    try {
        await browser.goto(`${server.url}index.html`);
        await browser.until("the names", "() => document.querySelectorAll('#names li').length > 0");
        const shown = await browser.js("() => [...document.querySelectorAll('#names li')].map((item) => item.textContent)");
        const expected = jsonl(cli("--seed", "42", "--count", "10", "--translate", "--format", "jsonl").stdout)
            .map(({ name, french }) => `${name} (${french.trim()})`);
        assert.deepEqual(shown, expected);
    } finally {
        server.close();
    }
});
