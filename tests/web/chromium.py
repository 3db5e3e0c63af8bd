"""Debian's chromium, headless under Debian's chromedriver, as the page's
tests and benchmarks start it: no network of its own, a fresh profile."""
import tempfile

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

FLAGS = ["--headless=new", "--no-sandbox", "--disable-gpu", "--disable-background-networking",
         "--disable-component-update", "--disable-sync", "--no-first-run"]


def start(prefs=None, console=False, size=None):
    """A new browser; `prefs` are Chromium's preferences, `console` keeps
    the page's console messages for get_log("browser"), `size` is the
    window's (width, height)."""
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for flag in FLAGS:
        options.add_argument(flag)
    options.add_argument("--user-data-dir=" + tempfile.mkdtemp(prefix="karvelune-chromium-"))
    if console:
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    if prefs:
        options.add_experimental_option("prefs", prefs)
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    if size:
        driver.set_window_size(*size)
    return driver
