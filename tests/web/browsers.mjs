// The three browser engines the page's tests and benchmarks drive, behind
// this one small interface: Debian's chromium and firefox-esr driven by
// puppeteer-core (chromium through its DevTools protocol, firefox-esr
// through WebDriver BiDi), and WebKitGTK's MiniBrowser driven by
// WebKitWebDriver (WebDriver, which is all the WebKitGTK of Debian speaks)
// under a private X server. Nothing is downloaded: each engine is the
// system's own, with a fresh profile of its own, removed when it closes.
//
//   const browser = await launch("webkit", { width: 800, height: 900 });
//   await browser.open(url);                    // and waits for the page to be ready
//   await browser.js("(a, b) => a + b", 1, 2);  // a function's source, awaited
//   await browser.script(text);                 // a script as it is (a library)
//   await browser.atEveryStart(text);           // run at the start of every document
//   await browser.click("Button1");             // a pointer's click on #Button1
//   await browser.clickAt(x, y);                // one at a point of the view
//   await browser.press("Control+a");           // keys, to the focused element
//   await browser.type("Hopla");
//   await browser.close();
//
// launch()'s options: width and height of the page's view; `prefs`,
// Chromium's preferences (the profile's). Files the page saves land in
// browser.downloads, a folder of the profile (chromium and firefox). Some
// calls exist in some engines only, and say so elsewhere: cdp() (a DevTools
// command) and accessible() in chromium; messages(), atEveryStart(),
// newTab() and front() (brings a tab to the front) in chromium and firefox.
import { spawn } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import puppeteer from "puppeteer-core";
import { Blank } from "./serve.mjs";

export const Engines = ["chromium", "firefox", "webkit"];

// Chromium as every test and benchmark starts it: headless, as root, with
// no network of its own.
const ChromiumFlags = ["--no-sandbox", "--disable-gpu", "--disable-background-networking", "--no-first-run",
    "--disable-component-update", "--disable-sync"];

const MiniBrowser = ["/usr/lib/x86_64-linux-gnu", "/usr/lib/aarch64-linux-gnu", "/usr/lib"]
    .map((dir) => path.join(dir, "webkit2gtk-4.1/MiniBrowser"))
    .find((file) => fs.existsSync(file));

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Removes a browser's folder. A browser's helper processes may still be
// ending (and writing, a shader cache for one) when it is removed: the
// removal tries again a while.
const removeFolder = (folder) => fs.rmSync(folder, { recursive: true, force: true, maxRetries: 20, retryDelay: 50 });

// Ends a process group: politely first, then for good after `grace` ms.
async function endGroup(child, grace = 3000) {
    const signal = (name) => {
        try {
            process.kill(-child.pid, name);
        } catch (error) {
            if (error.code !== "ESRCH") throw error;
        }
    };
    const ended = child.exitCode !== null || child.signalCode !== null
        ? Promise.resolve()
        : new Promise((resolve) => child.once("exit", resolve));
    let timer;
    signal("SIGTERM");
    await Promise.race([ended, new Promise((resolve) => { timer = setTimeout(resolve, grace); })]);
    clearTimeout(timer);
    signal("SIGKILL");
}

async function until(what, test, seconds = 20) {
    const end = Date.now() + seconds * 1000;
    for (;;) {
        const value = await test();
        if (value) return value;
        if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
        await sleep(20);
    }
}

// The script of js(): a function's source called on JSON arguments.
const call = (source, args) => `(${source})(...${JSON.stringify(args)})`;

// Where a pointer's click on #id lands: the middle of the element, brought
// into view; refused, as a click there would reach another element, when
// something covers it.
const Target = `(id) => {
    const element = document.getElementById(id);
    if (element === null) return { fault: "no element #" + id };
    element.scrollIntoView({ block: "nearest", inline: "nearest" });
    const box = element.getBoundingClientRect();
    const x = box.left + box.width / 2, y = box.top + box.height / 2;
    const hit = document.elementFromPoint(x, y);
    if (hit === null || !element.contains(hit))
        return { fault: "a click on #" + id + " would land on " + (hit ? hit.id || hit.tagName : "nothing") };
    return { x, y };
}`;

async function target(js, id) {
    const at = await js(Target, id);
    if (at.fault) throw new Error(at.fault);
    return at;
}

// A page of a puppeteer-driven browser.
function pageDriver(engine, page, browserSession, extras) {
    const messages = [];
    page.on("console", (message) => {
        if (["error", "warn"].includes(message.type())) messages.push(`${message.type()}: ${message.text()}`);
    });
    page.on("pageerror", (error) => messages.push(`error: ${error.message}`));
    let session = null;
    const js = (source, ...args) => page.evaluate(call(source, args));
    return {
        engine,
        page,
        goto: (url) => page.goto(url),
        js,
        script: (text) => page.evaluate(text),
        atEveryStart: (text) => page.evaluateOnNewDocument(text),
        front: () => page.bringToFront(),
        size: (width, height) => page.setViewport({ width, height }),
        click: async (id) => {
            const { x, y } = await target(js, id);
            await page.mouse.click(x, y);
        },
        clickAt: (x, y) => page.mouse.click(x, y),
        press: async (keys) => {
            const parts = keys.split("+");
            const key = parts.pop();
            for (const modifier of parts) await page.keyboard.down(modifier);
            await page.keyboard.press(key);
            for (const modifier of parts.reverse()) await page.keyboard.up(modifier);
        },
        type: (text) => page.keyboard.type(text),
        back: () => page.goBack(),
        forward: () => page.goForward(),
        reload: () => page.reload(),
        messages: () => messages.splice(0),
        accessible: async (id) => {
            if (engine !== "chromium") throw new Error(`accessible() is for chromium, not ${engine}`);
            const node = await page.accessibility.snapshot({ root: await page.$(`#${id}`), interestingOnly: false });
            return { role: node?.role ?? null, name: node?.name ?? "" };
        },
        cdp: async (method, params = {}) => {
            if (engine !== "chromium") throw new Error(`cdp() is for chromium, not ${engine}`);
            if (method.startsWith("Browser.")) return browserSession.send(method, params);
            session ??= await page.createCDPSession();
            return session.send(method, params);
        },
        ...extras,
    };
}

async function viaPuppeteer(engine, { width, height, prefs }) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), `karvelune-${engine}-`));
    const saved = path.join(profile, "downloads");
    fs.mkdirSync(saved);
    if (prefs) {
        fs.mkdirSync(path.join(profile, "Default"));
        fs.writeFileSync(path.join(profile, "Default/Preferences"), JSON.stringify(prefs));
    }
    const browser = await puppeteer.launch(engine === "chromium"
        ? {
            browser: "chrome", executablePath: "/usr/bin/chromium", headless: true, userDataDir: profile,
            args: ChromiumFlags, protocolTimeout: 600_000, defaultViewport: null,
        }
        : {
            browser: "firefox", executablePath: "/usr/bin/firefox-esr", headless: true, userDataDir: profile,
            protocolTimeout: 600_000, defaultViewport: null,
            extraPrefsFirefox: {
                "browser.download.dir": saved, "browser.download.folderList": 2, "browser.download.useDownloadDir": true,
            },
        });
    // The browser's own DevTools session, for the Browser domain's commands.
    const browserSession = engine === "chromium" ? await browser.target().createCDPSession() : null;
    await browserSession?.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: saved });
    const tab = async (first) => {
        const page = first ?? await browser.newPage();
        await page.setViewport({ width, height });
        return page;
    };
    const [first] = await browser.pages();
    const driver = pageDriver(engine, await tab(first), browserSession, {
        downloads: saved,
        newTab: async () => pageDriver(engine, await tab(), browserSession, {}),
        close: async () => {
            await browser.close();
            removeFolder(profile);
        },
    });
    return driver;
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

// WebDriver's codes of the keys press() names (puppeteer's names: "Tab",
// "Enter", "Control"...), alone or after modifiers ("Control+a").
const WebDriverKeys = {
    Tab: "\uE004", Enter: "\uE007", Escape: "\uE00C", Space: "\uE00D", Backspace: "\uE003", Delete: "\uE017",
    Home: "\uE011", End: "\uE010", ArrowLeft: "\uE012", ArrowUp: "\uE013", ArrowRight: "\uE014",
    ArrowDown: "\uE015", Control: "\uE009", Shift: "\uE008", Alt: "\uE00A",
};

async function viaWebDriver({ width, height }) {
    const { display, server } = await xServer();
    const port = await freePort();
    const home = fs.mkdtempSync(path.join(os.tmpdir(), "karvelune-webkit-"));
    // A process group of its own: the driver, MiniBrowser and WebKit's
    // helper processes, all ended together.
    const driver = spawn("WebKitWebDriver", [`--port=${port}`, "--host=127.0.0.1"], {
        env: { ...process.env, DISPLAY: display, HOME: home, XDG_CONFIG_HOME: home, XDG_DATA_HOME: home,
            XDG_CACHE_HOME: home },
        stdio: "ignore",
        detached: true,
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
    const keyActions = (actions) => request("POST", `${session}/actions`,
        { actions: [{ type: "key", id: "keyboard", actions }] });
    // WebDriver awaits a promise the script returns.
    const script = (text) => request("POST", `${session}/execute/sync`, { script: text, args: [] });
    const js = (source, ...args) => script(`return ${call(source, args)};`);
    const size = (w, h) => request("POST", `${session}/window/rect`, { width: w, height: h });
    const clickAt = (x, y) => request("POST", `${session}/actions`, {
        actions: [{ type: "pointer", id: "mouse", parameters: { pointerType: "mouse" }, actions: [
            { type: "pointerMove", x: Math.round(x), y: Math.round(y), origin: "viewport" },
            { type: "pointerDown", button: 0 }, { type: "pointerUp", button: 0 }] }],
    });
    await size(width, height);
    const unsupported = (what) => async () => { throw new Error(`${what} is not for webkit`); };
    return {
        engine: "webkit",
        goto: (url) => request("POST", `${session}/url`, { url }),
        js,
        script,
        size,
        click: async (id) => {
            const { x, y } = await target(js, id);
            await clickAt(x, y);
        },
        clickAt,
        press: (keys) => {
            const codes = keys.split("+").map((key) => WebDriverKeys[key] ?? key);
            return keyActions([...codes.map((value) => ({ type: "keyDown", value })),
                ...codes.reverse().map((value) => ({ type: "keyUp", value }))]);
        },
        type: (text) => keyActions([...text].flatMap((value) => [{ type: "keyDown", value }, { type: "keyUp", value }])),
        back: () => request("POST", `${session}/back`, {}),
        forward: () => request("POST", `${session}/forward`, {}),
        reload: () => request("POST", `${session}/refresh`, {}),
        messages: unsupported("messages()"),
        atEveryStart: unsupported("atEveryStart()"),
        front: unsupported("front()"),
        accessible: unsupported("accessible()"),
        cdp: unsupported("cdp()"),
        newTab: unsupported("newTab()"),
        close: async () => {
            await request("DELETE", session).catch(() => {});
            await endGroup(driver);
            server.kill();
            removeFolder(home);
        },
    };
}

// Adds what every engine's driver does the same way.
function common(browser) {
    // A fresh load of the page, even where only the part after "#" changes:
    // by way of the server's empty page (serve.mjs), in the page's own
    // process, or of about:blank where there is none (a file, a server gone).
    browser.open = async (url) => {
        const { protocol, origin } = new URL(url);
        if (!protocol.startsWith("http") || !(await browser.goto(origin + Blank).then(() => true, () => false)))
            await browser.goto("about:blank");
        await browser.goto(url);
        await browser.ready();
    };
    browser.ready = () => until("the page", () => browser.js("() => 'ready' in document.documentElement.dataset"));
    browser.until = (what, source, ...args) => until(what, () => browser.js(source, ...args), 60);
    if (browser.newTab) {
        const newTab = browser.newTab;
        browser.newTab = async () => common(await newTab());
    }
    return browser;
}

export async function launch(engine, { width = 800, height = 900, prefs = null } = {}) {
    if (!Engines.includes(engine)) throw new Error(`no engine ${engine}: ${Engines.join(", ")}`);
    if (prefs && engine !== "chromium") throw new Error("prefs are chromium's");
    const options = { width, height, prefs };
    return common(engine === "webkit" ? await viaWebDriver(options) : await viaPuppeteer(engine, options));
}
