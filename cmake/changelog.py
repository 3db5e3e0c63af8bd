#!/usr/bin/env python3
"""Turns CHANGELOG.md into the Debian package's changelog and the metainfo's releases.

  changelog.py debian   CHANGELOG VERSION OUTPUT PACKAGE MAINTAINER
  changelog.py metainfo CHANGELOG VERSION OUTPUT TEMPLATE

CHANGELOG.md holds one section per version, newest first:

  ## 1.1.0 — 2026-12-15 10:50 UTC

  - A change, which may go on
    over several lines.

An "## Unreleased" section is left out of both. The newest version must be
VERSION, the build's own: the package, the metainfo and the program then all
name the same one. The metainfo TEMPLATE holds a line "@RELEASES@" where the
releases go.
"""

import datetime
import re
import sys
import textwrap
from xml.sax.saxutils import escape

# Every dated version is a release of the package, made for Debian's unstable
# distribution; the "## Unreleased" section stays out of the package.
DISTRIBUTION = "unstable"
HEADING = re.compile(r"## (?P<version>\d+(?:\.\d+)*) [—-] (?P<date>\d{4}-\d\d-\d\d) (?P<time>\d\d:\d\d) UTC")


class Release:
    def __init__(self, version, when):
        self.version = version
        self.when = when
        self.items = []


def fail(path, line_number, message):
    sys.exit(f"{path}:{line_number}: {message}")


def read_releases(path, version):
    releases = []
    current = None
    skipping = False
    with open(path, encoding="utf-8") as changelog:
        for number, line in enumerate(changelog, start=1):
            line = line.rstrip("\n")
            if line.startswith("## "):
                skipping = line.strip() == "## Unreleased"
                if skipping:
                    continue
                match = HEADING.fullmatch(line.strip())
                if not match:
                    fail(path, number, "a version's heading reads '## VERSION — YYYY-MM-DD HH:MM UTC'")
                when = datetime.datetime.fromisoformat(f"{match['date']}T{match['time']}+00:00")
                current = Release(match["version"], when)
                releases.append(current)
            elif current is None or skipping or not line.strip():
                continue
            elif line.startswith("- "):
                current.items.append(line[2:].strip())
            elif line.startswith("  ") and current.items:
                current.items[-1] += " " + line.strip()
            else:
                fail(path, number, "a version's changes are '- ' items")
    if not releases:
        sys.exit(f"{path}: no version")
    for release in releases:
        if not release.items:
            sys.exit(f"{path}: version {release.version} lists no change")
    if releases[0].version != version:
        sys.exit(f"{path}: the newest version is {releases[0].version}, the build's is {version}")
    for newer, older in zip(releases, releases[1:]):
        if newer.when <= older.when:
            sys.exit(f"{path}: version {newer.version} is not dated after {older.version}")
    return releases


def plain(text):
    """The item without Markdown's code and emphasis marks."""
    return text.replace("`", "").replace("**", "")


def debian(releases, package, maintainer):
    entries = []
    for release in releases:
        lines = [f"{package} ({release.version}) {DISTRIBUTION}; urgency=medium", ""]
        for item in release.items:
            lines += textwrap.wrap(plain(item), width=78, initial_indent="  * ",
                                   subsequent_indent="    ", break_on_hyphens=False)
        lines += ["", f" -- {maintainer}  {release.when.strftime('%a, %d %b %Y %H:%M:%S +0000')}"]
        entries.append("\n".join(lines) + "\n")
    return "\n".join(entries)


def metainfo(releases, template):
    text = []
    for release in releases:
        text.append(f'    <release version="{release.version}" date="{release.when.date()}">\n'
                    "      <description>\n        <ul>\n")
        text += [f"          <li>{escape(plain(item))}</li>\n" for item in release.items]
        text.append("        </ul>\n      </description>\n    </release>\n")
    with open(template, encoding="utf-8") as source:
        body = source.read()
    if body.count("@RELEASES@\n") != 1:
        sys.exit(f"{template}: no line '@RELEASES@' for the releases")
    return body.replace("@RELEASES@\n", "".join(text))


def main(argv):
    if len(argv) < 5 or argv[1] not in ("debian", "metainfo"):
        sys.exit(__doc__)
    kind, changelog, version, output = argv[1:5]
    releases = read_releases(changelog, version)
    if kind == "debian" and len(argv) == 7:
        text = debian(releases, argv[5], argv[6])
    elif kind == "metainfo" and len(argv) == 6:
        text = metainfo(releases, argv[5])
    else:
        sys.exit(__doc__)
    with open(output, "w", encoding="utf-8") as out:
        out.write(text)


if __name__ == "__main__":
    main(sys.argv)
