#!/usr/bin/python3
"""web/site.py, which makes the served page of its parts, run on a small page
of its own in a scratch folder: the sources win over what an older build
left in the site folder, the inline style and first script are allowed by
their digests, and the site's version follows the files the service worker
keeps."""
import base64
import hashlib
import pathlib
import re
import subprocess
import sys
import tempfile
import unittest

SITE_SCRIPT = pathlib.Path(__file__).resolve().parents[2] / "web/site.py"

PAGE = """<!DOCTYPE html>
<meta http-equiv="Content-Security-Policy" content="default-src 'none'; script-src 'self'; style-src 'self'">
<link rel="stylesheet" href="style.css">
<script src="first.js"></script>
<script src="page.js" defer></script>
<script src="more.js" defer></script>
"""
WORKER = 'const Version = "";\nconst Files = [];\n'


class SiteTest(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.TemporaryDirectory()
        root = pathlib.Path(self.scratch.name)
        self.form, self.sources, self.site = root / "form", root / "sources", root / "site"
        for folder in (self.form, self.sources, self.site):
            folder.mkdir()
        (self.form / "index.html").write_text(PAGE)
        (self.sources / "sw.js").write_text(WORKER)
        (self.sources / "style.css").write_text("body { color: #000; }\n")
        (self.sources / "page.js").write_text("const page = 'the source';\n")
        (self.sources / "first.js").write_text("var first = 'at once';\n")
        (self.site / "more.js").write_text("const more = 'built';\n")
        (self.site / "kept.bin").write_bytes(b"one")
        # What an older build left in the site folder, under a source's name.
        (self.site / "page.js").write_text("const page = 'stale';\n")
        (self.site / "style.css").write_text("body { color: red; }\n")

    def tearDown(self):
        self.scratch.cleanup()

    def build(self):
        subprocess.run([sys.executable, SITE_SCRIPT, self.form / "index.html", self.sources / "sw.js",
                        self.site, "bundle.js", "kept.bin", "--", self.sources], check=True)
        return (self.site / "index.html").read_text(), (self.site / "bundle.js").read_text()

    def version(self):
        return re.search(r'const Version = "([0-9a-f]+)";', (self.site / "sw.js").read_text())[1]

    def test_the_sources_and_the_built_files_make_one_page(self):
        page, bundle = self.build()
        self.assertIn("'the source'", bundle)
        self.assertIn("'built'", bundle)
        self.assertNotIn("stale", bundle)
        self.assertNotIn("red", page)
        self.assertEqual(page.count("<script"), 2)
        self.assertIn('<script src="bundle.js?v=', page)
        self.assertNotIn("at once", bundle)
        def digest(text):
            return base64.b64encode(hashlib.sha256(text.encode()).digest()).decode()
        style = re.search(r"<style>(.*?)</style>", page, re.S)[1]
        self.assertIn(f"style-src 'sha256-{digest(style)}'", page)
        first = re.search(r"<script>(.*?)</script>", page, re.S)[1]
        self.assertEqual(first, "var first = 'at once';\n")
        self.assertLess(page.index("<script>"), page.index('<script src="bundle.js'))
        self.assertIn(f"script-src 'sha256-{digest(first)}' 'self'", page)

    def test_the_version_follows_every_kept_file(self):
        self.build()
        first = self.version()
        self.build()
        self.assertEqual(self.version(), first)
        (self.site / "kept.bin").write_bytes(b"two")
        self.build()
        self.assertNotEqual(self.version(), first)


if __name__ == "__main__":
    unittest.main()
