// The page's script: it moves texts between the page and the generator's
// module (karvelune.js) and shows what the module answers. Every text of the
// window comes from the module or from the page's form, itself written from
// the window's design; typed and linked text is only ever set as text.
"use strict";
(() => {
    // The site's version, which the page asks for each of its files with
    // (?v=..., on its script's address).
    const version = document.currentScript ? new URL(document.currentScript.src).search : "";

    const $ = (id) => document.getElementById(id);
    const encoder = new TextEncoder();
    const decoder = new TextDecoder();

    // The count fields in the order the module reads them (prefix, river,
    // place, suffix, complement), and the options with their check box,
    // their bit in a press and their name in a link: each the field of the
    // form that sets the setting the module names (its data-setting).
    let CountFields = [];
    let nameOptions = [];

    let module = null;
    let groupNames = [];
    let boxTitle = "";
    let helpShown = 0;

    // ---- the module -------------------------------------------------------

    function answer(status) {
        const at = module._kv_result();
        const text = decoder.decode(module.HEAPU8.subarray(at, at + module._kv_result_size()));
        return { ok: status === 0, text };
    }
    // The text of one of the module's questions, or null when it has none.
    function fixedText(question, ...args) {
        const result = answer(question(...args));
        return result.ok ? result.text : null;
    }
    // Writes the field texts into the module; false when it has no room.
    function putFields(texts) {
        return texts.every((text, group) => {
            const bytes = encoder.encode(text);
            const at = module._kv_field(group, bytes.length);
            if (at !== 0) module.HEAPU8.set(bytes, at);
            return at !== 0;
        });
    }
    // The error box's text of a failure with no message of its own.
    const noRoom = () => answer(module._kv_failure());
    function fieldTexts() {
        return CountFields.map((id) => $(id).value);
    }
    // The settings of a press by name: each count as the press reads it (a
    // text), then each option, on or off as `bits` say.
    function pressSettings(bits) {
        return [...answer(module._kv_counts()).text.split("\n").map((value, group) => [groupNames[group], value]),
            ...nameOptions.map((option) => [option.name, (bits & option.bit) !== 0])];
    }
    function optionBits() {
        return nameOptions.reduce((bits, option) => bits | ($(option.id).checked ? option.bit : 0), 0);
    }
    function caption(texts) {
        return putFields(texts) ? answer(module._kv_caption()) : noRoom();
    }
    function compose(texts, bits, seed) {
        if (!putFields(texts)) return noRoom();
        return answer(module._kv_press(bits, Number(seed >> 32n), Number(seed & 0xffffffffn)));
    }
    function freshSeed() {
        return crypto.getRandomValues(new BigUint64Array(1))[0];
    }

    // ---- the message boxes -----------------------------------------------

    let returnFocus = null;
    function showBox(text, error) {
        const box = $("box");
        $("box-title").textContent = boxTitle;
        $("box-text").textContent = text;
        box.classList.toggle("error", error);
        // A refusal is an alert, told at once; its message is the program's
        // own English, where the help and credits are the window's.
        box.setAttribute("role", error ? "alertdialog" : "dialog");
        if (error) $("box-text").lang = "en";
        else $("box-text").removeAttribute("lang");
        if (box.open) return;
        returnFocus = document.activeElement;
        box.showModal();
        $("box-ok").focus();
    }

    // ---- the window's handlers --------------------------------------------

    function updateCaption() {
        const result = caption(fieldTexts());
        if (result.ok) $("lbPoss").textContent = result.text;
        else showBox(result.text, true);
    }

    // ---- the output box ------------------------------------------------------

    // The box is an editable block of lines, each line a <div> (an empty one
    // holds a <br>), gathered in blocks of 16 lines, themselves gathered 16
    // to a part, up to parts of 65,536 lines (PartNames, from the smallest).
    // A press adds lines to the last block; a part of 256 lines or more that
    // the presses have filled is laid out and painted only while it is on
    // screen or holds the caret or the selection (style.css), and a layout
    // goes over a few dozen blocks and parts at most, so that a press costs
    // the same however much the box holds (a text area lays out its whole
    // text on every change). Selecting, copying, typing and clearing act on
    // the whole text; a screen reader reads the lines the caret moves
    // through, which the browser lays out as they come. Its text is `value`,
    // as for the window's box: the lines joined by line feeds.
    const PartSize = 16;
    const PartNames = ["lines16", "lines256", "lines4096", "lines65536"];
    // The elements editing makes that start and end a line.
    const BlockElements = new Set(["DIV", "P"]);

    // The lines of the box's content, whatever shape typing gave it: a block
    // element (a <div>, a <p>) starts a line and ends one, a <br> ends one,
    // a line feed in a text ends one.
    function linesOf(root) {
        const lines = [];
        let line = null;
        const end = () => {
            if (line !== null) lines.push(line);
            line = null;
        };
        const visit = (node) => {
            for (let child = node.firstChild; child !== null; child = child.nextSibling) {
                if (child.nodeType === Node.TEXT_NODE) {
                    const parts = child.data.split("\n");
                    line = (line ?? "") + parts[0];
                    for (const part of parts.slice(1)) {
                        lines.push(line);
                        line = part;
                    }
                } else if (child.nodeName === "BR") {
                    lines.push(line ?? "");
                    line = null;
                } else if (child.nodeType === Node.ELEMENT_NODE) {
                    const block = BlockElements.has(child.nodeName);
                    if (block) end();
                    visit(child);
                    if (block) end();
                }
            }
        };
        visit(root);
        end();
        return lines;
    }

    // True when the box holds no text: no character and at most one line.
    function isEmpty(memo) {
        const texts = document.createTreeWalker(memo, NodeFilter.SHOW_TEXT);
        while (texts.nextNode()) if (texts.currentNode.data !== "") return false;
        return memo.getElementsByTagName("br").length <= 1;
    }

    function lineElement(text) {
        const line = document.createElement("div");
        if (text === "") line.append(document.createElement("br"));
        else line.textContent = text;
        return line;
    }

    // Adds a line below the box's last line, in its last block when that
    // has room; a full block or part is marked so.
    function addLine(memo, line) {
        const path = [memo];
        for (let level = PartNames.length - 1; level >= 0; --level) {
            const last = path.at(-1).lastChild;
            if (last === null || last.nodeType !== Node.ELEMENT_NODE || !last.classList.contains(PartNames[level]))
                break;
            path.push(last);
        }
        while (path.length > 1 && path.at(-1).childElementCount >= PartSize)
            path.pop().classList.add("full");
        let parent = path.at(-1);
        for (let level = PartNames.length - path.length; level >= 0; --level) {
            const part = document.createElement("div");
            part.className = PartNames[level];
            parent = parent.appendChild(part);
        }
        parent.append(line);
    }

    // Adds lines below the box's last line; returns the first line's
    // element.
    function addLines(memo, lines) {
        const elements = lines.map(lineElement);
        for (const line of elements) addLine(memo, line);
        return elements[0];
    }

    function setUpBox(memo) {
        // Firefox before version 136 has no plain-text editing: the box then
        // takes pastes and drops as plain text itself.
        if (!memo.isContentEditable) {
            memo.contentEditable = "true";
            const plain = (event, data) => {
                event.preventDefault();
                document.execCommand("insertText", false, data.getData("text/plain"));
            };
            memo.addEventListener("paste", (event) => plain(event, event.clipboardData));
            memo.addEventListener("drop", (event) => plain(event, event.dataTransfer));
        }
        Object.defineProperty(memo, "value", {
            get: () => linesOf(memo).join("\n"),
            set: (text) => {
                memo.replaceChildren();
                if (text !== "") addLines(memo, String(text).split("\n"));
            },
        });
    }

    // Adds a press's lines below whatever the box holds and brings the new
    // name into view: the end of the box, or the name's first line if it is
    // long.
    function append(text) {
        const memo = $("Memo1");
        if (isEmpty(memo)) memo.replaceChildren();
        const first = addLines(memo, text.split("\n"));
        memo.scrollTop = memo.scrollHeight;
        const top = first.getBoundingClientRect().top - memo.getBoundingClientRect().top -
            memo.clientTop - parseFloat(getComputedStyle(memo).paddingTop) + memo.scrollTop;
        if (top < memo.scrollTop) memo.scrollTop = top;
    }

    // Tells a screen reader the lines of a press, politely, through a live
    // region of its own (the output box is no live region: it holds every
    // name so far, and may be edited). The same lines twice are told twice.
    function say(text) {
        announce("said", text);
    }

    // Sets a live region's text anew, after a moment with it empty, so that
    // the same words are announced again; "" leaves it empty.
    const announcing = new Map();
    function announce(id, text) {
        const region = $(id);
        region.textContent = "";
        clearTimeout(announcing.get(id));
        if (text !== "") announcing.set(id, setTimeout(() => { region.textContent = text; }, 50));
    }

    // A press: the name of these settings and seed below the box's lines.
    // From a link (`linked`), the address bar keeps that link; otherwise it
    // shows the page's plain address again, so that it never holds the link
    // of a name that is no longer the last one, and the notice of a bad link
    // goes. The address is replaced, never added to the history.
    function press(seed, linked = false) {
        const texts = fieldTexts();
        const bits = optionBits();
        const result = compose(texts, bits, seed);
        if (!result.ok) {
            showBox(result.text, true);
            return;
        }
        append(result.text);
        say(result.text.trimEnd());
        keepLink(result.text.split("\n")[0], bits, seed);
        if (linked) return;
        $("notice").textContent = "";
        if (location.hash !== "") history.replaceState(history.state, "", pageAddress());
    }

    function help() {
        showBox(fixedText(module._kv_help, helpShown), false);
        helpShown = module._kv_next_help(helpShown);
    }

    // ---- the link of the last name -----------------------------------------

    // The last name and its link's part after "#": the counts' values (as a
    // press reads them, whatever the fields hold, so a link stays short),
    // the options and the seed.
    let last = null;
    function keepLink(name, bits, seed) {
        const params = new URLSearchParams();
        for (const [setting, value] of pressSettings(bits))
            if (value !== false) params.append(setting, value === true ? "1" : value);
        params.append("seed", seed.toString());
        last = { name, hash: params.toString() };
        $("share").hidden = false;
        $("share-link").hidden = true;
        tellShare("");
    }

    function pageAddress() {
        return location.href.split("#")[0];
    }

    // Tells what sharing did, also to a screen reader.
    function tellShare(text) {
        announce("share-status", text);
    }

    // Share this name: the last name's link in the system's share sheet on
    // a touch screen that has one, else on the clipboard; where the browser
    // allows neither, the link is shown selected, for the visitor to copy.
    async function share() {
        if (last === null) return;
        const link = `${pageAddress()}#${last.hash}`;
        if (navigator.share && matchMedia("(pointer: coarse)").matches) {
            try {
                await navigator.share({ title: document.title, text: last.name, url: link });
                tellShare("The link of this name was shared.");
                return;
            } catch (error) {
                if (error.name === "AbortError") return; // the visitor closed the sheet
            }
        }
        try {
            await navigator.clipboard.writeText(link);
            tellShare("The link of this name is copied: paste it to share the name.");
        } catch {
            const field = $("share-link");
            field.value = link;
            field.hidden = false;
            field.focus();
            field.select();
            tellShare("Copy the selected link to share this name.");
        }
    }

    // The settings and seed of a link, or null when the address holds
    // anything else than what keepLink writes.
    function readLink(hash) {
        if (hash.length > 4096) return null;
        const params = new URLSearchParams(hash);
        const texts = CountFields.map((id) => $(id).value);
        let bits = 0;
        let seed = null;
        const seen = new Set();
        for (const [key, value] of params) {
            if (seen.has(key)) return null;
            seen.add(key);
            const group = groupNames.indexOf(key);
            const option = nameOptions.find((o) => o.name === key);
            if (group >= 0) texts[group] = value;
            else if (option && value === "1") bits |= option.bit;
            else if (key === "seed" && /^\d{1,20}$/.test(value) && BigInt(value) < 2n ** 64n)
                seed = BigInt(value);
            else return null;
        }
        if (seed === null) return null;
        const result = compose(texts, bits, seed);
        return result.ok ? { texts, bits, seed } : null;
    }

    // Shows the name of the address's link, or the notice of a bad link;
    // an address without one changes nothing. Run at start and whenever the
    // address changes (edited, or Back and Forward between links).
    function openLink(event) {
        const hash = location.hash.slice(1);
        if (hash === "") return;
        const link = readLink(hash);
        if (link === null) {
            $("notice").textContent = event === undefined
                ? "This address holds no name the page can show; it opened with its starting settings."
                : "This address holds no name the page can show; the page is left as it was.";
            return;
        }
        $("notice").textContent = "";
        link.texts.forEach((text, group) => { $(CountFields[group]).value = text; });
        for (const option of nameOptions) $(option.id).checked = (link.bits & option.bit) !== 0;
        updateCaption();
        press(link.seed, true);
    }

    // ---- names in bulk ------------------------------------------------------

    let worker = null;
    const NoWorker = "Downloads work only when the page is opened from its web address: opened as a " +
        "file from this computer's disk, the browser does not let it write the names. " +
        "Open the page from its address instead.";

    // Ends the worker, if any, and leaves the panel ready for the next
    // download, saying `status`; `done` is the fraction the bar shows.
    function stopWorker(status, done = 0) {
        if (worker) worker.terminate();
        worker = null;
        const cancel = $("dl-cancel");
        const focused = document.activeElement === cancel;
        $("dl-start").disabled = false;
        cancel.disabled = true;
        if (focused) $("dl-start").focus();
        $("dl-progress").value = done;
        $("dl-status").textContent = status;
    }

    // The panel as it is before any download: no bar, no file to save again.
    function clearPanel() {
        const link = $("dl-file");
        if (link.href) URL.revokeObjectURL(link.href);
        link.removeAttribute("href");
        link.hidden = true;
        $("dl-progress").value = 0;
    }

    function startDownload() {
        const D = KarveluneDownload;
        clearPanel();
        // The panel's fields, each by the setting it sets, with its label.
        const fields = [...$("download").querySelectorAll("[data-setting]")];
        const labels = Object.fromEntries(fields.map((field) => [field.dataset.setting, field.dataset.label]));
        const panel = D.readPanel(Object.fromEntries(fields.filter((field) => field.type === "text")
            .map((field) => [field.dataset.setting, { text: field.value, label: field.dataset.label }])));
        // The form's counts, refused in the window's own words.
        const check = panel.refusal === undefined ? compose(fieldTexts(), optionBits(), 0n) : null;
        if (check === null || !check.ok) {
            $("dl-status").textContent = check === null ? panel.refusal : check.text;
            return;
        }
        // The settings by name: the form's counts as a press reads them,
        // its options, and the panel's fields.
        const settings = {};
        Object.assign(settings, Object.fromEntries(pressSettings(optionBits())));
        for (const field of fields) if (field.type === "checkbox") settings[field.dataset.setting] = field.checked;
        for (const [name, value] of Object.entries(panel.values)) if (value !== "") settings[name] = value;
        settings.seed ??= freshSeed().toString();
        const { count, seed } = settings;
        const format = $("dl-format").value;
        const wanted = Number(count);
        const progress = $("dl-progress");
        const start = $("dl-start");
        const focused = document.activeElement === start;
        start.disabled = true;
        $("dl-cancel").disabled = false;
        if (focused) $("dl-cancel").focus();
        $("dl-status").textContent = `Writing ${D.grouped(wanted)} names…`;
        try {
            worker = new Worker(`worker.js${version}`, { type: "module" });
        } catch {
            stopWorker(NoWorker);
            return;
        }
        worker.onerror = () => stopWorker(NoWorker);
        worker.onmessage = ({ data }) => {
            if (data.estimate !== undefined) {
                $("dl-status").textContent =
                    `Writing ${D.grouped(wanted)} names, about ${D.sizeText(data.estimate)}…`;
                return;
            }
            if (!data.done) {
                progress.value = data.progress / wanted;
                return;
            }
            if (data.status !== 0) {
                stopWorker(data.messages);
                return;
            }
            const link = $("dl-file");
            link.href = URL.createObjectURL(data.file);
            link.download = D.fileName(seed, format);
            link.hidden = false;
            stopWorker(`Done: ${D.grouped(data.file.size)} bytes (${D.sizeText(data.file.size)}), seed ${seed}.`, 1);
            link.click();
        };
        worker.postMessage({ settings, format, count: wanted, type: D.fileType(format), labels });
    }

    // ---- the window's layout -------------------------------------------------

    // The window keeps its design's rectangles while its text fits them; where
    // the text grows past them (a minimum font size, wider letter or line
    // spacing), the form flows as on a phone. The check is made again
    // whenever a sample of the window's text changes size.
    const Slack = 1; // the design's rectangles touch by a pixel here and there
    function overlaps(a, b) {
        return Math.min(a.right, b.right) - Math.max(a.left, b.left) > Slack &&
            Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top) > Slack;
    }
    // A control's box with whatever of its text runs past it: a label's or a
    // check box's text may (the design's own do, by a few pixels), a field's
    // or a button's may not.
    function extent(part) {
        const box = part.getBoundingClientRect();
        const text = part.matches("label, legend, .label");
        if (!text && !part.classList.contains("memo") &&
            (part.scrollWidth > part.clientWidth + Slack || part.scrollHeight > part.clientHeight + Slack))
            return null;
        return {
            left: box.left, top: box.top,
            right: box.left + Math.max(box.width, text ? part.scrollWidth : 0),
            bottom: box.top + Math.max(box.height, text ? part.scrollHeight : 0),
        };
    }
    function windowFits(form) {
        const outer = form.getBoundingClientRect();
        const parts = [...form.querySelectorAll("[data-ui]:not(fieldset), legend")];
        const boxes = parts.map(extent);
        return boxes.every((box, i) => box !== null &&
            box.left >= outer.left - Slack && box.right <= outer.right + Slack &&
            box.top >= outer.top - Slack && box.bottom <= outer.bottom + Slack &&
            boxes.every((other, j) => j === i || other === null || parts[j].contains(parts[i]) ||
                parts[i].contains(parts[j]) || !overlaps(box, other)));
    }
    function fitWindow() {
        const form = $("TForm1");
        form.classList.remove("flow");
        if (getComputedStyle(form).position !== "relative") return; // flowing anyway: narrow
        form.classList.toggle("flow", !windowFits(form));
    }
    function watchWindowText() {
        const frame = document.createElement("div");
        frame.className = "sample";
        frame.setAttribute("aria-hidden", "true");
        const sample = document.createElement("div");
        frame.append(sample);
        for (const part of $("TForm1").querySelectorAll("label, legend, button, .label")) {
            const line = document.createElement("p");
            line.textContent = part.textContent;
            sample.append(line);
        }
        document.body.append(frame);
        new ResizeObserver(fitWindow).observe(sample);
        addEventListener("resize", fitWindow);
    }

    // ---- start -------------------------------------------------------------

    // The module's answers to a question asked of each index until it has
    // none: the names of its groups, of its options.
    function namesOf(question) {
        const names = [];
        for (let name; (name = fixedText(question, names.length)) !== null;) names.push(name);
        return names;
    }
    // The form's control that sets the setting of that name.
    const controlOf = (name) => $("TForm1").querySelector(`input[data-setting="${name}"]`);

    function start(instance) {
        module = instance;
        document.title = $("TForm1").dataset.title;
        boxTitle = $("TForm1").dataset.boxTitle;
        groupNames = namesOf(module._kv_group);
        CountFields = groupNames.map((name) => controlOf(name).id);
        nameOptions = namesOf(module._kv_option).map((name, bit) => ({ id: controlOf(name).id, bit: 1 << bit, name }));
        for (const format of fixedText(module._kv_formats).split("\n")) {
            const option = document.createElement("option");
            option.textContent = format;
            $("dl-format").append(option);
        }
        setUpBox($("Memo1"));
        updateCaption();

        for (const id of CountFields) $(id).addEventListener("input", updateCaption);
        $("Button1").addEventListener("click", () => press(freshSeed()));
        $("Button2").addEventListener("click", () => showBox(fixedText(module._kv_credits), false));
        $("Button3").addEventListener("click", help);
        $("box-ok").addEventListener("click", () => $("box").close());
        $("box").addEventListener("close", () => {
            if (returnFocus && returnFocus.isConnected) returnFocus.focus();
            returnFocus = null;
        });
        $("dl-limit").textContent =
            `At most ${KarveluneDownload.grouped(KarveluneDownload.CountCap)} names in one download.`;
        $("dl-start").addEventListener("click", startDownload);
        $("dl-cancel").addEventListener("click", () => stopWorker("Cancelled."));

        $("share").addEventListener("click", share);
        openLink();
        fitWindow();
        watchWindowText();
        window.addEventListener("hashchange", openLink);
        // Served, the page can be installed and kept offline; opened from
        // disk it asks for neither, which a page there may not have. Both
        // wait for the page's load and then for a moment the browser has
        // nothing else to do, so that the service worker's first install,
        // which fetches the whole site, never delays the first press.
        if (location.protocol !== "file:") whenIdle(offerInstall);
        document.documentElement.dataset.ready = String(performance.now());
        // A click on a button of the window made before now (early.js kept
        // it) is answered now, as if made now.
        KarveluneEarlyClick()?.click();
    }

    function offerInstall() {
        const manifest = document.createElement("link");
        manifest.rel = "manifest";
        manifest.href = "manifest.webmanifest";
        document.head.append(manifest);
        if ("serviceWorker" in navigator) navigator.serviceWorker.register("sw.js").catch(() => {});
    }
    // Runs `task` once the page has loaded and the browser is idle (soon
    // after the load where the browser has no idle callbacks).
    function whenIdle(task) {
        const idle = () => (window.requestIdleCallback ? requestIdleCallback(task, { timeout: 1000 })
            : setTimeout(task, 0));
        if (document.readyState === "complete") idle();
        else addEventListener("load", idle, { once: true });
    }

    // The module's WebAssembly comes inside the page's script
    // (KarveluneWasm, in base64): it is compiled and started as soon as the
    // script runs, with no request of its own, so that the form takes its
    // first press from its first paint, served or opened from disk.
    function load() {
        let bytes;
        if (Uint8Array.fromBase64) bytes = Uint8Array.fromBase64(KarveluneWasm);
        else {
            const text = atob(KarveluneWasm);
            bytes = new Uint8Array(text.length);
            for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
        }
        return KarvelunePage({
            instantiateWasm: (imports, receive) => {
                const instance = new WebAssembly.Instance(new WebAssembly.Module(bytes), imports);
                receive(instance);
                return instance.exports;
            },
        });
    }

    load().then(start);
})();
