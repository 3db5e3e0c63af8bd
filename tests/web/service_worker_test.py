#!/usr/bin/python3
"""The page's service worker in headless Chromium, on a copy of the built
site that the tests change as a new version would: a visitor who comes back
asks the network for the page alone, a new version shows on the first load
after it is out and is then kept for offline use, the old one dropped.

    service_worker_test.py SITE_DIR
"""
import pathlib
import re
import shutil
import sys
import tempfile
import unittest

from selenium.webdriver.support.wait import WebDriverWait

import chromium
from serve import REVALIDATE, SiteHandler, serve

SITE = pathlib.Path(sys.argv[1])


class Handler(SiteHandler):
    """Notes every path asked for; every answer is to be revalidated, as a
    site is served for its changes to show."""
    sent_headers = REVALIDATE
    requested = []


class ServiceWorkerTest(unittest.TestCase):
    def setUp(self):
        self.site = pathlib.Path(tempfile.mkdtemp(prefix="karvelune-site-")) / "site"
        shutil.copytree(SITE, self.site)
        self.url = self.serve()
        self.driver = chromium.start()

    def tearDown(self):
        self.driver.quit()
        self.httpd.shutdown()
        self.httpd.server_close()
        shutil.rmtree(self.site.parent)

    def serve(self, port=0):
        self.httpd, address = serve(self.site, Handler, port)
        return address

    def wait(self, condition, seconds=30):
        return WebDriverWait(self.driver, seconds, poll_frequency=0.05).until(condition)

    def visit(self, address=""):
        self.driver.get("about:blank")
        self.driver.get(self.url + address)
        self.wait(lambda d: d.execute_script("return 'ready' in document.documentElement.dataset"))

    def version(self):
        return re.search(r'const Version = "(\w+)";', (self.site / "sw.js").read_text()).group(1)

    def kept(self):
        """The service worker controls the page; the names of its stores."""
        self.wait(lambda d: d.execute_script("return navigator.serviceWorker.controller !== null")
                  or d.refresh() or False)
        return self.driver.execute_async_script("caches.keys().then(arguments[0])")

    def press(self):
        self.driver.execute_script("document.getElementById('Button1').click()")
        return self.driver.execute_script("return document.getElementById('Memo1').value")

    def test_a_visitor_who_comes_back_asks_for_the_page_alone(self):
        self.visit()
        self.assertEqual(self.kept(), [f"karvelune-{self.version()}"])
        for _ in range(2):
            Handler.requested.clear()
            self.visit()
            self.assertTrue(self.press())
            # The page, and the browser's check for a new service worker.
            self.assertLessEqual(set(Handler.requested), {"/", "/sw.js"}, Handler.requested)

    def test_a_new_version_shows_on_the_next_load_then_offline(self):
        self.visit()
        old = self.version()
        self.kept()
        # A new version of the page's script and of the page that names it.
        new = "0123456789abcdef"
        for name in ("index.html", "sw.js"):
            path = self.site / name
            path.write_text(path.read_text().replace(old, new))
        with open(self.site / "karvelune-page.js", "a") as script:
            script.write('\ndocument.documentElement.dataset.build = "new";\n')
        self.visit()
        self.assertEqual(self.driver.execute_script("return document.documentElement.dataset.build"), "new")
        self.assertTrue(self.press())
        self.wait(lambda d: self.kept() == [f"karvelune-{new}"])
        # Offline, the new version is the one kept.
        port = self.httpd.server_address[1]
        self.httpd.shutdown()
        self.httpd.server_close()
        try:
            self.visit("?offline")
            self.assertEqual(self.driver.execute_script("return document.documentElement.dataset.build"), "new")
            self.assertTrue(self.press())
        finally:
            self.serve(port)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[2:], verbosity=2)
