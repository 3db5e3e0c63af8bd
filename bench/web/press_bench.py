#!/usr/bin/python3
"""One press of Hopla ! in the web page, in headless Chromium (Debian's
chromium, driven by Debian's python3-selenium), with 100,000 names in the
output box, against a press into an empty box, and against the first presses
into a box emptied once (as the window's benchmark compares its last presses
with its first), each in a window of its own, in rounds that alternate them.
An empty box is emptied before every press: its new name fits, and the box
does not scroll. From its third press on, a box emptied once scrolls to
bring each new name into view, as does a full one.

A press is timed from the click to the end of its work: the name drawn, the
lines added and the box laid out to bring the name into view (the press
itself asks for that layout); the paint that follows is not. Between timed
presses the page gets a frame, so that each press starts from a painted page,
and each series starts with 5 presses that are not timed, so that the page
has settled after the box was filled at once.

    press_bench.py SITE_DIR KARVELUNE_NAMES [ROUNDS]
"""
import pathlib
import statistics
import subprocess
import sys

from selenium.webdriver.support.wait import WebDriverWait

# Chromium as the page's tests start it, and the site served as they serve
# it (tests/web/chromium.py, serve.py).
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tests/web"))
import chromium  # noqa: E402
from serve import ISOLATED, SiteHandler, serve  # noqa: E402

SITE, PROGRAM = pathlib.Path(sys.argv[1]), sys.argv[2]
ROUNDS = int(sys.argv[3]) if len(sys.argv) > 3 else 5
NAMES = 100_000
PRESSES = 20  # timed presses of each kind in a round

# Presses timed in the page: `empty` clears the box before each one (true)
# or once, before the untimed ones ("once"). Each
# resolves to the milliseconds of every press.
PRESS = """
const [count, empty, done] = arguments;
const warmUp = 5;
const memo = document.getElementById('Memo1');
const button = document.getElementById('Button1');
const frame = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
(async () => {
    const times = [];
    for (let i = 0; i < warmUp + count; ++i) {
        if (empty === true || (empty === 'once' && i === 0)) memo.value = '';
        await frame();
        const start = performance.now();
        button.click();
        if (i >= warmUp) times.push(performance.now() - start);
    }
    await frame();
    done(times);
})();
"""


class Handler(SiteHandler):
    """The site, isolated from other origins, so that the page's clock counts
    in microseconds rather than tenths of a millisecond."""
    sent_headers = ISOLATED


def main():
    # What 100,000 presses leave in the box: each press's lines, an empty
    # line after the name, joined by line feeds, as the page joins them.
    presses = subprocess.run([PROGRAM, f"--count={NAMES}", "--seed=1"], capture_output=True,
                             check=True).stdout.decode()
    full = presses[:-1]
    httpd, address = serve(SITE, Handler)
    driver = chromium.start(size=(800, 900))
    driver.set_script_timeout(600)
    try:
        # Windows side by side: a box kept empty, one emptied at the start of
        # each round, one filled once.
        windows = {}
        for kind in ("empty", "first", "full"):
            if windows:
                driver.switch_to.new_window("window")
                driver.set_window_size(800, 900)
            driver.get(address)
            WebDriverWait(driver, 60).until(lambda d: d.execute_script(
                "return 'ready' in document.documentElement.dataset"))
            windows[kind] = driver.current_window_handle
        driver.execute_script("document.getElementById('Memo1').value = arguments[0]", full)
        if not driver.execute_script("return crossOriginIsolated"):
            raise SystemExit("press bench: the page is not isolated, its clock too coarse")
        names = driver.execute_script("return document.getElementById('Memo1').getElementsByTagName('br').length")
        if names != NAMES:
            raise SystemExit(f"press bench: the box holds {names} names, not {NAMES}")
        times = {kind: [] for kind in windows}
        clearing = {"empty": True, "first": "once", "full": False}
        for _ in range(ROUNDS):
            for kind, window in windows.items():
                driver.switch_to.window(window)
                times[kind] += driver.execute_async_script(PRESS, PRESSES, clearing[kind])
        empty, filled = statistics.median(times["empty"]), statistics.median(times["full"])
        slow = {kind: statistics.quantiles(series, n=20)[-1] for kind, series in times.items()}
        print(f"press: {ROUNDS * PRESSES} presses of each kind in {ROUNDS} alternating rounds, "
              f"median (min) into an empty box {empty:.2f} ms ({min(times['empty']):.2f}), "
              f"with {NAMES:,} names in the box {filled:.2f} ms ({min(times['full']):.2f}): "
              f"{filled / empty:.2f} times; target at most 1.2")
        print(f"  the slowest twentieth of presses from {slow['empty']:.2f} ms into an empty box, "
              f"from {slow['full']:.2f} ms with {NAMES:,} names")
        first = statistics.median(times["first"])
        print(f"  presses 6 to 25 into a box emptied once: median {first:.2f} ms ({min(times['first']):.2f}); "
              f"with {NAMES:,} names over them: {filled / first:.2f} times")
    finally:
        driver.quit()
        httpd.shutdown()


if __name__ == "__main__":
    main()
