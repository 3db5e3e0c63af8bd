#!/usr/bin/python3
"""The web page's figures, in headless Chromium (Debian's chromium, driven by
Debian's python3-selenium), all in one run:

- page weight: the bytes of every file the page loads until it is ready, and
  with the copy the service worker keeps for offline use;
- ready: navigation to the first possible press, against a blank local page;
- bulk: names per second for list and csv at the default settings against
  fakerFR.location.city() in the same browser.

    web_bench.py SITE_DIR FAKER_DIST [RUNS]
"""
import functools
import http.server
import pathlib
import statistics
import sys
import tempfile
import threading

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.support.wait import WebDriverWait

SITE, FAKER = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
RUNS = int(sys.argv[3]) if len(sys.argv) > 3 else 15
BENCH = pathlib.Path(__file__).parent
BULK_NAMES = 1_000_000


class Handler(http.server.SimpleHTTPRequestHandler):
    """The site, with the benchmark's pages under /bench/ and the peer under
    /faker/; every path asked for is noted."""
    requested = []
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".js": "text/javascript", ".mjs": "text/javascript"}

    def translate_path(self, path):
        path = path.split("?", 1)[0].split("#", 1)[0]
        Handler.requested.append(path)
        for prefix, root in (("/bench/", BENCH), ("/faker/", FAKER)):
            if path.startswith(prefix):
                return str(root / path[len(prefix):])
        return super().translate_path(path)

    def log_message(self, *_):
        pass


def browser():
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for flag in ["--headless=new", "--no-sandbox", "--disable-gpu", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--no-first-run"]:
        options.add_argument(flag)
    options.add_argument("--user-data-dir=" + tempfile.mkdtemp(prefix="karvelune-bench-"))
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


def files(paths):
    """The site's files behind the paths asked for ("/" is index.html)."""
    return sorted({"index.html" if p.endswith("/") else p.lstrip("/") for p in paths})


def size(name):
    return (SITE / name).stat().st_size


def main():
    httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Handler, directory=str(SITE)))
    threading.Thread(target=httpd.serve_forever, daemon=True).start()
    url = f"http://127.0.0.1:{httpd.server_address[1]}/"
    driver = browser()
    try:
        ready = "return 'ready' in document.documentElement.dataset"
        wait = WebDriverWait(driver, 60, poll_frequency=0.01)

        # Page weight, on a first visit.
        Handler.requested.clear()
        driver.get(url)
        wait.until(lambda d: d.execute_script(ready))
        loaded = files(Handler.requested)
        wait.until(lambda d: d.execute_script("return navigator.serviceWorker.controller !== null")
                   or d.execute_script("return navigator.serviceWorker.ready.then(() => false)") or False)
        wait.until(lambda d: d.execute_script(
            "return caches.open('karvelune').then(c => c.keys()).then(k => k.length)") >= 10)
        everything = files(Handler.requested)
        weight = sum(size(p) for p in loaded)
        offline = sum(size(p) for p in everything)
        print(f"page weight: {weight / 1000:.1f} kB in {len(loaded)} files until ready "
              f"({', '.join(loaded)}); target at most 150 kB")
        print(f"  with the offline copy the service worker keeps (the download worker and module too): "
              f"{offline / 1000:.1f} kB")

        # Ready against a blank page, alternating, fresh navigations.
        times = {"page": [], "blank": []}
        for _ in range(RUNS):
            for kind, address in (("blank", "bench/blank.html"), ("page", "")):
                driver.get("about:blank")
                driver.get(url + address)
                if kind == "page":
                    wait.until(lambda d: d.execute_script(ready))
                    times[kind].append(driver.execute_script(
                        "return Number(document.documentElement.dataset.ready)"))
                else:
                    wait.until(lambda d: d.execute_script("return performance.timing.loadEventEnd > 0"))
                    times[kind].append(driver.execute_script(
                        "const t = performance.getEntriesByType('navigation')[0]; return t.loadEventEnd"))
        page, blank = statistics.median(times["page"]), statistics.median(times["blank"])
        print(f"ready: {page:.1f} ms to the first possible press, a blank page {blank:.1f} ms "
              f"(medians of {RUNS}): {page / blank:.2f} times; target at most 2")

        # Bulk, alternating, medians.
        driver.get(url + "bench/bulk.html")
        seconds = {"list": [], "csv": [], "faker": []}
        for _ in range(5):
            for kind in seconds:
                seconds[kind].append(driver.execute_async_script(
                    "bulkRun(arguments[0], arguments[1]).then(arguments[2], e => arguments[2](String(e)))",
                    kind, BULK_NAMES))
        for kind, values in seconds.items():
            if not all(isinstance(v, (int, float)) for v in values):
                raise SystemExit(f"web bench: {kind} failed: {values}")
        rate = {kind: BULK_NAMES / statistics.median(values) for kind, values in seconds.items()}
        print(f"bulk: {BULK_NAMES} names a file, medians of 5, in the download worker:")
        for kind in ("list", "csv"):
            print(f"  {kind}: {rate[kind] / 1e6:.2f} M names/s, {rate[kind] / rate['faker']:.2f} times "
                  f"fakerFR.location.city() ({rate['faker'] / 1e6:.2f} M names/s)"
                  + ("; target at least 8" if kind == "list" else ""))
    finally:
        driver.quit()
        httpd.shutdown()


if __name__ == "__main__":
    main()
