// The three browser engines the page is tested in, behind one small
// interface: Debian's chromium and firefox-esr driven by puppeteer-core (the
// DevTools protocol and WebDriver BiDi), and WebKitGTK's MiniBrowser driven
// by WebKitWebDriver under a private X server. Nothing is downloaded: each
// engine is the system's own.
//
//   const browser = await launch("webkit");
//   await browser.open(url);                  // and waits for the page to be ready
//   await browser.js("(a, b) => a + b", 1, 2);  // a function's source, awaited
//   await browser.close();
import { spawn } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import puppeteer from "puppeteer-core";

export const Engines = ["chromium", "firefox", "webkit"];

const MiniBrowser = ["/usr/lib/x86_64-linux-gnu", "/usr/lib/aarch64-linux-gnu", "/usr/lib"]
    .map((dir) => path.join(dir, "webkit2gtk-4.1/MiniBrowser"))
    .find((file) => fs.existsSync(file));

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function until(what, test, seconds = 20) {
    const end = Date.now() + seconds * 1000;
    for (;;) {
        const value = await test();
        if (value) return value;
        if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
        await sleep(50);
    }
}

// The script of js(): a function's source called on JSON arguments.
const call = (source, args) => `(${source})(...${JSON.stringify(args)})`;

// Each browser keeps its profile and whatever it saves in a folder of its
// own, removed when it closes.
async function viaPuppeteer(engine) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), `karvelune-${engine}-`));
    const saved = path.join(profile, "downloads");
    const browser = await puppeteer.launch(engine === "chromium"
        ? {
            browser: "chrome", executablePath: "/usr/bin/chromium", headless: true, userDataDir: profile,
            args: ["--no-sandbox", "--disable-gpu", "--disable-background-networking", "--no-first-run"],
        }
        : {
            browser: "firefox", executablePath: "/usr/bin/firefox-esr", headless: true, userDataDir: profile,
            extraPrefsFirefox: {
                "browser.download.dir": saved, "browser.download.folderList": 2, "browser.download.useDownloadDir": true,
            },
        });
    if (engine === "chromium") {
        const session = await browser.target().createCDPSession();
        await session.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: saved });
    }
    const page = await browser.newPage();
    await page.setViewport({ width: 800, height: 900 });
    return {
        engine,
        goto: (url) => page.goto(url),
        js: (source, ...args) => page.evaluate(call(source, args)),
        close: async () => {
            await browser.close();
            fs.rmSync(profile, { recursive: true, force: true });
        },
    };
}

// A private X server: the display's number, and the server to end.
async function xServer() {
    const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), "karvelune-x-")), "display");
    const out = fs.openSync(file, "w");
    const server = spawn("Xvfb", ["-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
        { stdio: ["ignore", "ignore", "ignore", out] });
    const display = await until("Xvfb", () => fs.readFileSync(file, "utf8").trim());
    fs.closeSync(out);
    fs.rmSync(path.dirname(file), { recursive: true, force: true });
    return { display: `:${display}`, server };
}

function freePort() {
    return new Promise((resolve) => {
        const probe = http.createServer().listen(0, "127.0.0.1", () => {
            const { port } = probe.address();
            probe.close(() => resolve(port));
        });
    });
}

async function viaWebDriver() {
    const { display, server } = await xServer();
    const port = await freePort();
    const home = fs.mkdtempSync(path.join(os.tmpdir(), "karvelune-webkit-"));
    const driver = spawn("WebKitWebDriver", [`--port=${port}`, "--host=127.0.0.1"], {
        env: { ...process.env, DISPLAY: display, HOME: home, XDG_CONFIG_HOME: home, XDG_DATA_HOME: home,
            XDG_CACHE_HOME: home },
        stdio: "ignore",
    });
    const base = `http://127.0.0.1:${port}`;
    const request = async (method, where, body) => {
        const response = await fetch(base + where, { method, body: body && JSON.stringify(body) });
        const { value } = await response.json();
        if (value && value.error) throw new Error(`WebDriver ${where}: ${value.error}: ${value.message}`);
        return value;
    };
    await until("WebKitWebDriver", () => fetch(`${base}/status`).then(() => true, () => false));
    const { sessionId } = await request("POST", "/session", {
        capabilities: { alwaysMatch: { "webkitgtk:browserOptions": { binary: MiniBrowser, args: ["--automation"] } } },
    });
    const session = `/session/${sessionId}`;
    await request("POST", `${session}/window/rect`, { width: 800, height: 900 });
    return {
        engine: "webkit",
        goto: (url) => request("POST", `${session}/url`, { url }),
        // WebDriver awaits a promise the script returns.
        js: (source, ...args) => request("POST", `${session}/execute/sync`,
            { script: `return ${call(source, args)};`, args: [] }),
        close: async () => {
            await request("DELETE", session).catch(() => {});
            driver.kill();
            server.kill();
            fs.rmSync(home, { recursive: true, force: true });
        },
    };
}

export async function launch(engine) {
    const browser = engine === "webkit" ? await viaWebDriver() : await viaPuppeteer(engine);
    browser.open = async (url) => {
        await browser.goto("about:blank");
        await browser.goto(url);
        await until("the page", () => browser.js("() => 'ready' in document.documentElement.dataset"));
    };
    browser.until = (what, source, ...args) => until(what, () => browser.js(source, ...args), 60);
    return browser;
}

// The site on a local port, as `make web-serve` serves it, with one page of
// the tests' own: /frame.html, an empty frame to hold the page at any width.
export function serve(site) {
    const types = {
        ".html": "text/html", ".js": "text/javascript", ".css": "text/css", ".wasm": "application/wasm",
        ".svg": "image/svg+xml", ".webmanifest": "application/manifest+json",
    };
    const server = http.createServer((request, response) => {
        const where = decodeURIComponent(new URL(request.url, "http://x").pathname);
        if (where === "/frame.html") {
            response.writeHead(200, { "content-type": "text/html" });
            response.end('<!DOCTYPE html><html><body style="margin:0"><iframe id="frame" style="border:0" ' +
                'width="360" height="740"></iframe></body></html>');
            return;
        }
        const file = path.join(site, where.endsWith("/") ? `${where}index.html` : where);
        if (!file.startsWith(site) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
            response.writeHead(404);
            response.end();
            return;
        }
        response.writeHead(200, { "content-type": types[path.extname(file)] || "application/octet-stream" });
        fs.createReadStream(file).pipe(response);
    });
    return new Promise((resolve) => server.listen(0, "127.0.0.1", () =>
        resolve({ url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() })));
}
