#!/usr/bin/python3
"""The web page's figures, in headless Chromium (Debian's chromium, driven by
Debian's python3-selenium), all in one run, every figure against its floor
measured beside it in interleaved rounds (min and median of each):

- page weight: the bytes of every file the page loads until it is ready, and
  with the copy the service worker keeps for offline use;
- ready: navigation to the first possible press (the later of the page's
  first paint and the moment its press handler is in place), against the
  form-only page (the built page with its scripts taken out: its first
  paint) and a blank page, both served from a second origin, outside the
  service worker's reach; on a first visit (no cache, no service worker) and
  on a repeat visit (the service worker installed, but stopped, as it is
  when a visitor comes back);
- bulk: a file of a million `list` names at the window's first settings, in
  the download panel's own worker, against faker-js's
  fakerFR.location.city() doing the same work in a worker (the names, joined
  into one text, one Blob), and against the floor: the same module writing
  the whole file into one buffer, then one Blob. Cold: a fresh worker, as on
  a first click; warm: after 100,000 names in the same worker.

    web_bench.py SITE_DIR FAKER_DIST [ROUNDS]
"""
import pathlib
import re
import statistics
import sys
import tempfile
import time

from selenium.webdriver.support.wait import WebDriverWait

# Chromium as the page's tests start it, and the site served as they serve
# it (tests/web/chromium.py, serve.py).
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tests/web"))
import chromium  # noqa: E402
from serve import REVALIDATE, SiteHandler, serve  # noqa: E402

SITE, FAKER = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
ROUNDS = int(sys.argv[3]) if len(sys.argv) > 3 else 15
BENCH = pathlib.Path(__file__).parent
BULK_NAMES = 1_000_000
BULK_ROUNDS = 7
# The built page with its scripts taken out, and the hint that fetches the
# module for them.
FORM_ONLY = re.sub(r'<script\b[^>]*>.*?</script>\s*|<link rel="preload"[^>]*>\s*', "",
                   (SITE / "index.html").read_text(encoding="utf-8"), flags=re.S)


class Handler(SiteHandler):
    """The site, with the benchmark's pages under /bench/, the peer under
    /faker/ and the form-only page at /form-only.html; every path asked for
    is noted. Every answer must be revalidated, as a site would be served
    for its changes to show."""
    sent_headers = REVALIDATE
    requested = []

    def translate_path(self, path):
        local = super().translate_path(path)
        path = path.split("?", 1)[0].split("#", 1)[0]
        for prefix, root in (("/bench/", BENCH), ("/faker/", FAKER)):
            if path.startswith(prefix):
                return str(root / path[len(prefix):])
        if path == "/form-only.html":
            return str(FORM_ONLY_FILE)
        return local


def files(paths):
    """The site's files behind the paths asked for ("/" is index.html)."""
    return sorted({"index.html" if p.endswith("/") else p.lstrip("/") for p in paths})


def size(name):
    return (SITE / name).stat().st_size


def spread(values):
    return f"min {min(values):.1f}, median {statistics.median(values):.1f}"


class Visits:
    """Fresh navigations, timed from the navigation's start."""
    FCP = ("const e = performance.getEntriesByName('first-contentful-paint')[0];"
           "return e ? e.startTime : null")

    def __init__(self, driver):
        self.driver = driver
        self.wait = WebDriverWait(driver, 60, poll_frequency=0.005)
        driver.execute_cdp_cmd("ServiceWorker.enable", {})

    def forget(self, origin):
        """A first visit: nothing of the origin kept, not even in the cache."""
        self.driver.get("about:blank")
        self.driver.execute_cdp_cmd("Storage.clearDataForOrigin", {"origin": origin.rstrip("/"),
                                                                   "storageTypes": "all"})
        self.driver.execute_cdp_cmd("Network.clearBrowserCache", {})

    def go(self, address):
        self.driver.get("about:blank")
        self.driver.get(address)

    def paint(self):
        return self.wait.until(lambda d: d.execute_script(self.FCP))

    def blank(self, address):
        self.go(address)
        self.wait.until(lambda d: d.execute_script("return performance.timing.loadEventEnd > 0"))
        return self.driver.execute_script("return performance.getEntriesByType('navigation')[0].loadEventEnd")

    def form(self, address):
        self.go(address)
        return self.paint()

    def page(self, address):
        self.go(address)
        ready = self.wait.until(lambda d: d.execute_script("return document.documentElement.dataset.ready"))
        return max(float(ready), self.paint())

    def installed(self):
        """Waits for the service worker to hold the site and control the page,
        then stops it, as it is stopped when a visitor comes back later."""
        self.wait.until(lambda d: d.execute_script("return navigator.serviceWorker.controller !== null")
                        or d.refresh() or False)
        self.driver.execute_async_script(
            "navigator.serviceWorker.ready.then(() => arguments[0]())")
        self.driver.get("about:blank")
        self.driver.execute_cdp_cmd("ServiceWorker.stopAllWorkers", {})


def weight(driver, url):
    visits = Visits(driver)
    visits.forget(url)
    Handler.requested.clear()
    visits.page(url)
    # What the page asked for before it was ready (the service worker's own
    # requests come after).
    loaded = files(driver.execute_script(
        "const ready = Number(document.documentElement.dataset.ready);"
        "return [location.pathname, ...performance.getEntriesByType('resource')"
        ".filter((r) => r.startTime < ready).map((r) => new URL(r.name).pathname)]"))
    visits.installed()
    everything = files(Handler.requested)
    print(f"page weight: {sum(size(p) for p in loaded) / 1000:.1f} kB in {len(loaded)} files until ready "
          f"({', '.join(loaded)}); target at most 150 kB")
    print(f"  with the offline copy the service worker keeps (the download worker and module too): "
          f"{sum(size(p) for p in everything) / 1000:.1f} kB")


def ready(driver, url, outside):
    visits = Visits(driver)
    times = {key: [] for key in ("blank", "form first", "page first", "form repeat", "page repeat")}
    for _ in range(ROUNDS):
        times["blank"].append(visits.blank(outside + "bench/blank.html"))
        visits.forget(outside)
        times["form first"].append(visits.form(outside + "form-only.html"))
        visits.forget(url)
        times["page first"].append(visits.page(url))
        visits.installed()
        times["form repeat"].append(visits.form(outside + "form-only.html"))
        times["page repeat"].append(visits.page(url))
        visits.installed()
    print(f"ready: navigation to the first possible press, ms, {ROUNDS} interleaved rounds:")
    print(f"  blank page outside the service worker's scope: {spread(times['blank'])}")
    for visit in ("first", "repeat"):
        page, form = times[f"page {visit}"], times[f"form {visit}"]
        print(f"  {visit} visit: the page {spread(page)}; the form-only page's first paint {spread(form)}")
        print(f"    the page over the form-only page: {min(page) / min(form):.2f} x at the min, "
              f"{statistics.median(page) / statistics.median(form):.2f} x at the median (target at most 1.1); "
              f"over the blank page: {statistics.median(page) / statistics.median(times['blank']):.2f} x "
              "at the median")


def bulk(driver, outside):
    driver.get(outside + "bench/bulk.html")
    runs = [("cold", "list"), ("cold", "faker"), ("warm", "list"), ("warm", "floor"), ("warm", "faker"),
            ("warm", "csv")]
    seconds = {run: [] for run in runs}
    for round_ in range(BULK_ROUNDS):
        # Each round in another order, and a pause after each run, so that no
        # run always follows the one whose worker the browser is still
        # tearing down.
        for when, kind in runs[round_ % len(runs):] + runs[:round_ % len(runs)]:
            time.sleep(0.5)
            seconds[(when, kind)].append(driver.execute_async_script(
                "bulkRun(arguments[0], arguments[1], arguments[2]).then(arguments[3], e => arguments[3](String(e)))",
                kind, BULK_NAMES, when == "warm"))
    for run, values in seconds.items():
        if not all(isinstance(v, (int, float)) for v in values):
            raise SystemExit(f"web bench: {run} failed: {values}")
    ms = {run: [v * 1000 for v in values] for run, values in seconds.items()}
    median = {run: statistics.median(values) for run, values in ms.items()}
    print(f"bulk: a file of {BULK_NAMES:,} names, ms, {BULK_ROUNDS} interleaved rounds, in a worker each:")
    for run in runs:
        print(f"  {run[0]} {run[1]}: {spread(ms[run])}")
    print(f"  cold click, list: {median[('cold', 'faker')] / median[('cold', 'list')]:.2f} x faker-js cold at the "
          f"median, {min(ms[('cold', 'faker')]) / min(ms[('cold', 'list')]):.2f} x at the min; target at least 9")
    print(f"    the floor, warm, over faker-js cold: {median[('cold', 'faker')] / median[('warm', 'floor')]:.2f} x "
          f"at the median, {min(ms[('cold', 'faker')]) / min(ms[('warm', 'floor')]):.2f} x at the min: "
          f"as far as any cold click can go in this browser")
    print(f"  warm, list: {median[('warm', 'faker')] / median[('warm', 'list')]:.2f} x faker-js warm; "
          f"{median[('warm', 'list')] / median[('warm', 'floor')]:.2f} x the floor at the median, "
          f"{min(ms[('warm', 'list')]) / min(ms[('warm', 'floor')]):.2f} x at the min; target at most 1.1")
    print(f"  warm, csv: {median[('warm', 'faker')] / median[('warm', 'csv')]:.2f} x faker-js warm")


def main():
    inside, url = serve(SITE, Handler)
    outside, other = serve(SITE, Handler)
    driver = chromium.start()
    try:
        weight(driver, url)
        ready(driver, url, other)
        bulk(driver, other)
    finally:
        driver.quit()
        inside.shutdown()
        outside.shutdown()


if __name__ == "__main__":
    with tempfile.TemporaryDirectory(prefix="karvelune-form-only-") as folder:
        FORM_ONLY_FILE = pathlib.Path(folder) / "form-only.html"
        FORM_ONLY_FILE.write_text(FORM_ONLY, encoding="utf-8")
        main()
