#!/usr/bin/env python3
"""Makes the served page out of its parts, so that it paints and starts with
as few requests as it can, and so that a visitor's next load shows any
change:

- the page's style sheets are put inside it, in one <style> allowed by its
  sha256 in the page's Content-Security-Policy;
- a script it names without `defer` is put inside it too, where it stands,
  allowed by its sha256 in the same way, so that it runs as soon as the page
  is read;
- its deferred scripts become one, SCRIPT, the same files one after another;
- the site's version is a digest of every file the service worker keeps:
  the page asks for its files with it (?v=...), and the service worker
  (SERVICE_WORKER, from its template) keeps them under it.

    site.py PAGE SERVICE_WORKER_TEMPLATE SITE_DIR SCRIPT OFFLINE_FILE... [-- SEARCH_DIR...]

PAGE is the page as form.py wrote it; a style sheet or script it names is
read from the first folder that holds it: PAGE's own, then each SEARCH_DIR
(the sources), then SITE_DIR (what the build wrote there), so that no file
an older build left in SITE_DIR stands in for a source. The page, SCRIPT and the service worker are written to SITE_DIR;
OFFLINE_FILE are the other files the service worker keeps, in SITE_DIR.
"""
import base64
import hashlib
import html
import json
import pathlib
import re
import sys

STYLE = re.compile(r'<link rel="stylesheet" href="([^"]+)">\n?')
SCRIPT = re.compile(r'<script src="([^"]+)" defer></script>\n?')
INLINE_SCRIPT = re.compile(r'<script src="([^"]+)"></script>')
POLICY = re.compile(r"(<meta http-equiv=\"Content-Security-Policy\" content=\"[^\"]*{} )'self'")
VERSIONED = re.compile(r'(<(?:script|link)\b[^>]*\b(?:src|href)=")([^":?#]+)(")')


def gather(pattern, page, replacement):
    """The page with the first match of `pattern` replaced by `replacement`
    and every other match taken out."""
    seen = 0

    def one(_):
        nonlocal seen
        seen += 1
        return replacement if seen == 1 else ""
    return pattern.sub(one, page)


def find(name, folders):
    for folder in folders:
        if (folder / name).is_file():
            return folder / name
    raise SystemExit(f"site.py: no {name} in {', '.join(map(str, folders))}")


def allow(page, directive, text):
    """The page with `text` allowed by its sha256 in the policy's `directive`
    (as well as 'self', for a script; in place of it, for style)."""
    digest = base64.b64encode(hashlib.sha256(text.encode()).digest()).decode()
    keep = " 'self'" if directive == "script-src" else ""
    page, allowed = re.compile(POLICY.pattern.format(directive)).subn(rf"\1'sha256-{digest}'{keep}", page)
    if allowed != 1:
        raise SystemExit(f"site.py: the page's Content-Security-Policy has no {directive} 'self'")
    return page


def build(page_path, worker_template, site, script_name, offline, search):
    folders = [page_path.parent, *search, site]
    page = page_path.read_text(encoding="utf-8")

    sheets = STYLE.findall(page)
    if not sheets:
        raise SystemExit("site.py: the page names no style sheet")
    css = "\n".join(find(name, folders).read_text(encoding="utf-8") for name in sheets)
    page = allow(gather(STYLE, page, f"<style>\n{css}</style>\n"), "style-src", f"\n{css}")

    for name in INLINE_SCRIPT.findall(page):
        code = find(name, folders).read_text(encoding="utf-8")
        if "</script" in code.lower() or "<!--" in code:
            raise SystemExit(f"site.py: {name} cannot stand inside the page as it is")
        page = allow(page.replace(f'<script src="{name}"></script>', f"<script>{code}</script>", 1),
                     "script-src", code)

    scripts = SCRIPT.findall(page)
    if not scripts:
        raise SystemExit("site.py: the page names no script")
    # One strict script: the files keep the mode each asks for.
    bundle = '"use strict";\n' + "\n".join(find(name, folders).read_text(encoding="utf-8") for name in scripts)
    page = gather(SCRIPT, page, f'<script src="{html.escape(script_name)}" defer></script>\n')
    (site / script_name).write_text(bundle, encoding="utf-8")

    # The version: the digest of everything the service worker keeps, and of
    # its own code.
    template = worker_template.read_text(encoding="utf-8")
    kept = [script_name, *offline]
    version = hashlib.sha256()
    for name, data in [("index.html", page.encode()), ("sw.js", template.encode())] + [
            (name, (site / name).read_bytes()) for name in kept]:
        version.update(f"{name}\0{len(data)}\0".encode())
        version.update(data)
    stamp = version.hexdigest()[:16]
    local = set(kept)
    page = VERSIONED.sub(lambda m: m.group(1) + m.group(2) + (f"?v={stamp}" if m.group(2) in local else "")
                         + m.group(3), page)
    (site / "index.html").write_text(page, encoding="utf-8")

    worker, filled = re.subn(r'const Version = "";', f"const Version = {json.dumps(stamp)};", template)
    worker, listed = re.subn(r"const Files = \[\];", "const Files = " + json.dumps(["./", "index.html", *kept])
                             + ";", worker)
    if filled != 1 or listed != 1:
        raise SystemExit("site.py: the service worker's template has no Version or Files to fill in")
    (site / "sw.js").write_text(worker, encoding="utf-8")


if __name__ == "__main__":
    args = sys.argv[1:]
    search = []
    if "--" in args:
        at = args.index("--")
        args, search = args[:at], [pathlib.Path(a) for a in args[at + 1:]]
    page, template, site, script, *offline = args
    build(pathlib.Path(page), pathlib.Path(template), pathlib.Path(site), script, offline, search)
