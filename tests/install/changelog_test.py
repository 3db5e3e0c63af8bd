#!/usr/bin/env python3
"""cmake/changelog.py: what it makes of CHANGELOG.md, and what it refuses."""

import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = sys.argv.pop(1)

GOOD = """# Changes

## Unreleased

- Not in any package yet.

## 1.2.0 — 2026-12-16 09:00 UTC

- A change long enough to be wrapped by the Debian changelog, which keeps its
  lines under eighty columns, & one with <marks> for the `metainfo`.

## 1.1.0 — 2026-12-15 10:50 UTC

- Earlier.
"""


class ChangelogTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)

    def run_script(self, text, *args, version="1.2.0"):
        changelog = os.path.join(self.dir.name, "CHANGELOG.md")
        output = os.path.join(self.dir.name, "out")
        with open(changelog, "w", encoding="utf-8") as f:
            f.write(text)
        done = subprocess.run([sys.executable, SCRIPT, args[0], changelog, version, output, *args[1:]],
                              capture_output=True, text=True)
        if done.returncode != 0:
            return done, None
        with open(output, encoding="utf-8") as f:
            return done, f.read()

    def test_debian_changelog(self):
        done, text = self.run_script(GOOD, "debian", "karvelune", "A <a@b.invalid>")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertTrue(text.startswith("karvelune (1.2.0) unstable; urgency=medium\n\n  * A change"))
        self.assertIn(" -- A <a@b.invalid>  Wed, 16 Dec 2026 09:00:00 +0000\n", text)
        self.assertIn("karvelune (1.1.0) unstable", text)
        self.assertNotIn("Not in any package", text)
        self.assertNotIn("`", text)
        self.assertRegex(text, r"\n {4}\S")  # the long item goes on, indented
        self.assertTrue(all(len(line) <= 80 for line in text.splitlines()))
        # dpkg reads it as the package's changelog.
        parsed = subprocess.run(["dpkg-parsechangelog", "-l", os.path.join(self.dir.name, "out"),
                                 "-S", "Version"], capture_output=True, text=True)
        self.assertEqual(parsed.stdout.strip(), "1.2.0", parsed.stderr)
        distribution = subprocess.run(["dpkg-parsechangelog", "-l", os.path.join(self.dir.name, "out"),
                                       "-S", "Distribution"], capture_output=True, text=True)
        self.assertEqual(distribution.stdout.strip(), "unstable", distribution.stderr)

    def test_metainfo_releases(self):
        template = os.path.join(self.dir.name, "template")
        with open(template, "w", encoding="utf-8") as f:
            f.write("<releases>\n@RELEASES@\n</releases>\n")
        done, text = self.run_script(GOOD, "metainfo", template)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertLess(text.index('<release version="1.2.0" date="2026-12-16">'),
                        text.index('<release version="1.1.0" date="2026-12-15">'))
        self.assertIn("&amp; one with &lt;marks&gt; for the metainfo.</li>", text)

    def test_refusals(self):
        cases = {
            "newest version is not the build's": (GOOD, "1.3.0", "the newest version is 1.2.0"),
            "versions not in date order": (GOOD.replace("2026-12-16 09:00", "2026-12-15 10:50"),
                                           "1.2.0", "not dated after 1.1.0"),
            "heading without a time": (GOOD.replace(" 09:00 UTC", ""), "1.2.0", "heading reads"),
            "text that is not an item": (GOOD.replace("- Earlier.", "Earlier."), "1.2.0", "items"),
        }
        for name, (text, version, complaint) in cases.items():
            with self.subTest(name):
                done, _ = self.run_script(text, "debian", "karvelune", "A <a@b.invalid>",
                                          version=version)
                self.assertNotEqual(done.returncode, 0)
                self.assertIn(complaint, done.stderr)


if __name__ == "__main__":
    unittest.main()
