"""The installed npm package imported by a plain page (page.html, a
<script type="module"> with no bundler) in headless Chromium: the names and a
refusal are karvelune-names', and the page loads nothing but the package's
own files.

    page_test.py APP_DIR KARVELUNE_NAMES   (APP_DIR: where the package is installed)
"""

import json
import pathlib
import subprocess
import sys
import time
import unittest

# Chromium as the page's own tests start it, and the folder served as they
# serve the site (tests/web/chromium.py, serve.py).
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))
import chromium  # noqa: E402
from serve import serve  # noqa: E402

APP, PROGRAM = sys.argv[1:3]


def cli(*args):
    return subprocess.run([PROGRAM, *args], capture_output=True, text=True)


class PlainPage(unittest.TestCase):
    def test_names_in_a_plain_page(self):
        httpd, origin = serve(APP)
        driver = chromium.start()
        try:
            driver.get(origin + "page.html")
            deadline = time.monotonic() + 60
            result = None
            while result is None and time.monotonic() < deadline:
                result = driver.execute_script("return window.result ?? null")
                time.sleep(0.1)
        finally:
            driver.quit()
            httpd.shutdown()
            httpd.server_close()
        self.assertIsNotNone(result, "the page gave no result in 60 s")
        self.assertNotIn("error", result, result.get("error"))
        self.assertEqual(result["list"], cli("-s", "2026", "-n", "20", "--prefix", "2",
                                             "-f", "list").stdout.splitlines())
        self.assertEqual(result["seed"], "2026")
        expected = [json.loads(line) for line in
                    cli("-s", "7", "-n", "5", "-t", "-l", "-f", "jsonl").stdout.splitlines()]
        self.assertEqual(result["records"], expected)
        refused = cli("-n", "5", "--min-letters", "500").stderr
        self.assertEqual("karvelune-names: " + result["refused"] + "\n", refused)
        self.assertTrue(result["loaded"])
        for address in result["loaded"]:
            self.assertTrue(address.startswith(origin + "node_modules/karvelune/"), address)


unittest.main(argv=sys.argv[:1])
