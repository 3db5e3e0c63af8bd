// Writes what the build makes of the download module's table of settings
// (karvelune_setting_next, listed by the module's kv_settings) and of the
// package's sources, so that no list of the settings is kept by hand:
//
//   node generate.mjs table LOADER.js MODULE.wasm OUT_DIR
//       settings.json (for the page's form, web/form.py), and settings.js and
//       settings.cjs (the table as core.js reads it), from the built module;
//   node generate.mjs package SETTINGS.json MODULE.wasm STAGE_DIR
//       the package's index.d.ts and index.d.cts, its options written from
//       the table into index.d.ts.in; core.cjs, core.js as CommonJS; and
//       karvelune-wasm.js, the browsers' WebAssembly as a script.
import fs from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import { fileURLToPath } from "node:url";

import { tableOf } from "./core.js";

const here = path.dirname(fileURLToPath(import.meta.url));
const [what, ...args] = process.argv.slice(2);
const Note = "Written by web/npm/generate.mjs from the table of settings of the module (karvelune_setting_next).";

async function table(loader, wasm, out) {
    const m = await createRequire(import.meta.url)(path.resolve(loader))({ wasmBinary: fs.readFileSync(wasm) });
    const rows = tableOf(m);
    const json = JSON.stringify(rows, null, 1);
    fs.mkdirSync(out, { recursive: true });
    fs.writeFileSync(path.join(out, "settings.json"), `${json}\n`);
    fs.writeFileSync(path.join(out, "settings.js"), `// ${Note}\nexport default ${json};\n`);
    fs.writeFileSync(path.join(out, "settings.cjs"), `// ${Note}\n"use strict";\nmodule.exports = ${json};\n`);
}

// A setting's lines in Options: what it does, its default and range, and its
// option of karvelune-names.
function option(row) {
    const does = row.description[0].toUpperCase() + row.description.slice(1);
    const range = row.words ? "any whole number, zero or less leaving the group out" : `from ${row.least} to ${row.most}`;
    const fallback = row.optional ? "none when not given or null"
        : row.type === "bool" ? `${row.fallback !== "0"} when not given` : `${row.fallback} when not given`;
    const type = row.type === "bool" ? "boolean" : row.optional ? "Integer | null" : "Integer";
    const values = row.type === "bool" ? fallback : `${fallback}; ${range}`;
    return [
        `    /** ${does} (\`--${row.name.replaceAll("_", "-")}\`). ${values[0].toUpperCase()}${values.slice(1)}. */`,
        `    ${row.key}?: ${type};`,
    ].join("\n");
}

function pack(settings, wasm, stage) {
    const rows = JSON.parse(fs.readFileSync(settings, "utf8"));
    const template = fs.readFileSync(path.join(here, "index.d.ts.in"), "utf8");
    if (!template.includes("@OPTIONS@")) throw new Error("index.d.ts.in has no @OPTIONS@");
    const types = `// ${Note}\n${template.replace("@OPTIONS@", rows.map(option).join("\n"))}`;
    fs.writeFileSync(path.join(stage, "index.d.ts"), types);
    fs.writeFileSync(path.join(stage, "index.d.cts"), types);

    // core.js imports nothing, and exports its functions and constants: as
    // CommonJS, the same code with module.exports.
    const core = fs.readFileSync(path.join(here, "core.js"), "utf8");
    if (/^import\b/m.test(core)) throw new Error("core.js imports: it cannot be written as CommonJS so");
    const exported = [...core.matchAll(/^export (?:async )?(?:function|const) (\w+)/gm)].map((match) => match[1]);
    const commonJs = core.replace(/^export /gm, "");
    fs.writeFileSync(path.join(stage, "core.cjs"),
        `// Written by web/npm/generate.mjs from core.js.\n"use strict";\n${commonJs}\nmodule.exports = { ${exported.join(", ")} };\n`);

    fs.writeFileSync(path.join(stage, "karvelune-wasm.js"),
        `// The module's WebAssembly (karvelune.wasm), in base64.\nexport default "${fs.readFileSync(wasm).toString("base64")}";\n`);
}

if (what === "table" && args.length === 3) await table(...args);
else if (what === "package" && args.length === 3) pack(...args);
else throw new Error("usage: generate.mjs table LOADER.js MODULE.wasm OUT_DIR | package SETTINGS.json MODULE.wasm STAGE_DIR");
