// The window's design, ui/Unit1.ui, as the page's tests compare the page
// with it: every control by name, with its class, its rectangle on the form
// and its texts (text, title, accessibleName, accessibleDescription), and
// the tab order. Read by Python's XML parser, which Debian's python3 always
// has.
import { spawnSync } from "node:child_process";
import path from "node:path";

const Reader = `
import json, sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
controls = {}
def visit(widget, dx, dy):
    for child in widget.findall("widget"):
        r = child.find("property[@name='geometry']/rect")
        x, y = dx + int(r.findtext("x")), dy + int(r.findtext("y"))
        texts = {p.get("name"): p.findtext("string") or "" for p in child.findall("property")
                 if p.find("string") is not None}
        controls[child.get("name")] = {"class": child.get("class"), "x": x, "y": y,
                                       "width": int(r.findtext("width")), "height": int(r.findtext("height")),
                                       **texts}
        visit(child, x, y)
visit(root.find("widget"), 0, 0)
print(json.dumps({"controls": controls, "tabOrder": [t.text for t in root.findall("tabstops/tabstop")]}))
`;

export function readDesign(source) {
    const run = spawnSync("python3", ["-c", Reader, path.join(source, "ui/Unit1.ui")], { encoding: "utf8" });
    if (run.status !== 0) throw new Error(`reading ui/Unit1.ui: ${run.stderr}`);
    return JSON.parse(run.stdout);
}
