#!/usr/bin/python3
"""The web page in headless Chromium (Debian's chromium and chromium-driver,
driven by Debian's python3-selenium): the window's behaviour and texts,
keyboard use, the error dialog, the link of a name, downloads, hostile pastes
and addresses, accessibility (axe-core) and the layout against ui/Unit1.ui.

    page_test.py SITE_DIR KARVELUNE_NAMES SOURCE_DIR
"""
import pathlib
import re
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.parse
import xml.etree.ElementTree as ET

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.wait import WebDriverWait

import chromium
from serve import serve

SITE, PROGRAM, SOURCE = pathlib.Path(sys.argv[1]), sys.argv[2], pathlib.Path(sys.argv[3])
AXE = SOURCE / "tests/web/node_modules/axe-core/axe.min.js"
# A payload that ran would set this flag.
PAYLOADS = ['<img src=x onerror="window.pwned=1">', "<script>window.pwned=1</script>",
            '"><svg onload="window.pwned=1">', "javascript:window.pwned=1"]


def read_design():
    """Every control of ui/Unit1.ui with its rectangle on the form, its class
    and its accessible texts, and the tab order."""
    root = ET.parse(SOURCE / "ui/Unit1.ui").getroot()
    controls = {}

    def visit(widget, dx, dy):
        for child in widget.findall("widget"):
            r = child.find("property[@name='geometry']/rect")
            x, y = dx + int(r.findtext("x")), dy + int(r.findtext("y"))
            texts = {p.get("name"): p.findtext("string") or "" for p in child.findall("property")
                     if p.find("string") is not None}
            controls[child.get("name")] = {"class": child.get("class"), "x": x, "y": y,
                                           "width": int(r.findtext("width")),
                                           "height": int(r.findtext("height")), **texts}
            visit(child, x, y)

    visit(root.find("widget"), 0, 0)
    return controls, [t.text for t in root.findall("tabstops/tabstop")]


DESIGN, TAB_ORDER = read_design()
# The help texts in turn and the credits, as names/Messages.h holds them.
MESSAGES = (SOURCE / "names/Messages.h").read_text(encoding="utf-8")
HELP = re.findall(r'^\s+"(.*)",$', MESSAGES.split("Help{", 1)[1].split("};", 1)[0], re.M)
CREDITS = re.search(r'Credits = "(.*)";', MESSAGES).group(1)
FIELDS = ["edPrefixe", "edRiviere", "edEndroit", "edSuffixe", "edComp"]
GROUPS = ["prefix", "river", "place", "suffix", "complement"]


def native(*args):
    return subprocess.run([PROGRAM, *args], capture_output=True)


def elide(text, length=80):
    return text if len(text) <= length else text[:length // 2] + "…" + text[len(text) - (length - 1 - length // 2):]


class Server:
    """The site on a local port (any free one, or `port`), as make web-serve
    serves it."""

    def __init__(self, port=0):
        self.port = port

    def __enter__(self):
        self.httpd, address = serve(SITE, port=self.port)
        return address

    def __exit__(self, *_):
        self.httpd.shutdown()
        self.httpd.server_close()


def browser(downloads=None, prefs=None):
    prefs = dict(prefs or {})
    if downloads:
        prefs.update({"download.default_directory": downloads, "download.prompt_for_download": False})
    return chromium.start(prefs=prefs, console=True, size=(800, 900))


class PageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = Server()
        cls.url = cls.server.__enter__()
        cls.downloads = tempfile.mkdtemp(prefix="karvelune-downloads-")
        cls.driver = browser(cls.downloads)

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.server.__exit__()

    # ---- helpers ------------------------------------------------------------

    def open(self, address=""):
        self.driver.get("about:blank")
        self.driver.get(self.url + address)
        self.wait(lambda d: d.execute_script("return 'ready' in document.documentElement.dataset"))

    def wait(self, condition, seconds=20, poll=0.1):
        return WebDriverWait(self.driver, seconds, poll_frequency=poll).until(condition)

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def el(self, id_):
        return self.driver.find_element(By.ID, id_)

    def active(self):
        return self.js("return document.activeElement.id")

    def box(self):
        """The dialog's title and text when it is open, else None."""
        if not self.js("return document.getElementById('box').open"):
            return None
        return self.el("box-title").text, self.js("return document.getElementById('box-text').textContent")

    def paste(self, field, text):
        """Puts text in a field as a paste does: the field's value changes and
        it tells of the change. Returns the text the field holds."""
        return self.js("const f = document.getElementById(arguments[0]); f.focus(); f.value = arguments[1];"
                       "f.dispatchEvent(new InputEvent('input', {bubbles: true, inputType: 'insertFromPaste'}));"
                       "return f.value;", field, text)

    def memo(self):
        return self.js("return document.getElementById('Memo1').value")

    def assert_no_payload_ran(self):
        self.assertIsNone(self.js("return window.pwned"))

    # ---- the window's behaviour --------------------------------------------

    def test_start(self):
        self.open()
        self.assertEqual(self.driver.title, "Karvelune v1.1")
        self.assertEqual(self.el("lbPoss").text, "Acduellement 17160 meilichkeiten !")
        self.assertEqual(self.memo(), "")
        help_text = native("--help").stdout.decode()
        for field, group in zip(FIELDS, GROUPS):  # the command line's defaults are the window's
            self.assertIn(f"--{group} N", help_text)
            default = re.search(rf"--{group} N.*?\(default (\S+)\)", help_text, re.S)
            if default:
                self.assertEqual(self.el(field).get_attribute("value"), default.group(1))
        for name in ("cbTraduire", "cbFourtz", "cbCompter"):
            self.assertFalse(self.el(name).is_selected())
        for name, control in DESIGN.items():  # the texts of the design
            if control.get("text") and name != "lbPoss":
                self.assertEqual(self.js("return document.querySelector(`[data-ui=${arguments[0]}]`).textContent"
                                         ".replace(/^ /, '')", name), control["text"], name)

    def test_the_page_without_script_has_a_title_a_description_and_says_it_needs_script(self):
        page = (SITE / "index.html").read_text(encoding="utf-8")
        title = re.search(r"<title>(.*?)</title>", page).group(1)
        self.assertEqual(title, "Karvelune")
        self.assertRegex(page, r'<meta name="description" content="[^"]{40,}">')
        self.assertRegex(page, r"<noscript><p [^>]*>[^<]*JavaScript[^<]*</p></noscript>")
        self.assertRegex(page, r"<h1[^>]*>Karvelune</h1>")

    def test_presses_append_lines_with_the_options(self):
        self.open()
        self.paste("Memo1", "typed by hand")
        cases = [((), 2), (("cbTraduire",), 4), (("cbCompter",), 3), (("cbTraduire", "cbFourtz", "cbCompter"), 5)]
        expected = "typed by hand"
        for ticked, lines in cases:
            with self.subTest(ticked=ticked):
                for name in ("cbTraduire", "cbFourtz", "cbCompter"):
                    if self.el(name).is_selected() != (name in ticked):
                        self.el(name).click()
                self.el("Button1").click()
                added = self.memo()[len(expected) + 1:]
                self.assertTrue(self.memo().startswith(expected + "\n"))
                self.assertEqual(len(added.split("\n")), lines, added)
                self.assertEqual(added.split("\n")[-1], "")
                if "cbCompter" in ticked:
                    name = added.split("\n")[0]
                    self.assertEqual(added.split("\n")[-2], f"S'gebt {len(name)} letter.")
                expected = self.memo()
        # the box shows its end: the last name is in view
        self.assertTrue(self.js("const m = document.getElementById('Memo1');"
                                "return m.scrollTop + m.clientHeight >= m.scrollHeight - 1"))

    def test_a_long_name_is_shown_from_its_start(self):
        self.open()
        self.paste("edPrefixe", "300")
        self.el("Button1").click()
        self.assertIsNone(self.box())
        self.assertEqual(self.js("return document.getElementById('Memo1').scrollTop"), 0)
        self.el("Button1").click()
        # the second name starts in view, not at the box's end
        top = self.js("return document.getElementById('Memo1').scrollTop")
        self.assertGreater(top, 0)
        self.assertLess(top + 5, self.js("const m = document.getElementById('Memo1');"
                                         "return m.scrollHeight - m.clientHeight"))

    def test_a_full_box_stays_the_visitors_to_select_copy_type_and_clear(self):
        self.open()
        self.driver.execute_cdp_cmd("Browser.grantPermissions", {
            "origin": self.url.rstrip("/"), "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
        earlier = native("--count=3000", "--seed=4").stdout.decode()[:-1]  # as 3,000 presses leave it
        self.paste("Memo1", earlier)
        self.el("Button1").click()
        whole = self.memo()
        self.assertTrue(whole.startswith(earlier + "\n"))
        self.assertEqual(len(whole.split("\n")), len(earlier.split("\n")) + 2)
        # a screen reader finds the first name once the caret goes there
        box = self.el("Memo1")
        self.assertEqual(box.aria_role, "textbox")
        first = earlier.split("\n")[0]
        box.click()
        box.send_keys(Keys.CONTROL, Keys.HOME)
        self.wait(lambda d: first in [n.get("name", {}).get("value") for n in
                                      d.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]])
        # select all and copy: the whole text
        box.click()
        box.send_keys(Keys.CONTROL, "a")
        box.send_keys(Keys.CONTROL, "c")
        copied = self.driver.execute_async_script("navigator.clipboard.readText().then(arguments[0])")
        self.assertEqual(copied.rstrip("\n"), whole.rstrip("\n"))
        # typing at the end, pasting markup: text
        box.send_keys(Keys.CONTROL, Keys.END)
        box.send_keys("Hopla")
        self.assertTrue(self.memo().endswith("Hopla"))
        self.js("navigator.clipboard.writeText(arguments[0])", PAYLOADS[0])
        box.send_keys(Keys.CONTROL, "v")
        self.assertTrue(self.memo().endswith("Hopla" + PAYLOADS[0]))
        self.assert_no_payload_ran()
        # cleared, the next press starts the box again
        box.send_keys(Keys.CONTROL, "a")
        box.send_keys(Keys.DELETE)
        self.assertEqual(self.memo(), "")
        self.el("Button1").click()
        self.assertEqual(len(self.memo().split("\n")), 2)
        self.assertTrue(self.memo().endswith("\n"))

    def test_label_follows_each_keystroke(self):
        self.open()
        field = self.el("edPrefixe")
        field.send_keys(Keys.BACKSPACE)  # empty: the window's message at once
        self.assertEqual(self.box(), ("Karvelune", "'' is not a valid integer value."))
        self.assertEqual(self.active(), "box-ok")
        self.driver.switch_to.active_element.send_keys(Keys.ESCAPE)
        self.assertIsNone(self.box())
        self.assertEqual(self.active(), "edPrefixe")
        self.assertEqual(self.el("lbPoss").text, "Acduellement 17160 meilichkeiten !")  # unchanged
        field.send_keys("1")  # a third of the starting figure: one prefix word instead of three
        self.assertEqual(self.el("lbPoss").text, "Acduellement 5720 meilichkeiten !")
        field.send_keys("2")
        self.assertEqual(self.el("lbPoss").text, "Acduellement 68640 meilichkeiten !")

    def test_each_field_gives_the_window_message_in_the_dialog(self):
        self.open()
        for field in FIELDS:
            start = self.el(field).get_attribute("value")
            for close in ("escape", "button"):
                with self.subTest(field=field, close=close):
                    self.el(field).send_keys(Keys.END, "x")
                    value = self.el(field).get_attribute("value")
                    self.assertEqual(self.box(), ("Karvelune", f"'{value}' is not a valid integer value."))
                    self.assertEqual(self.active(), "box-ok")
                    if close == "escape":
                        self.driver.switch_to.active_element.send_keys(Keys.ESCAPE)
                    else:
                        self.driver.switch_to.active_element.send_keys(Keys.ENTER)
                    self.assertIsNone(self.box())
                    self.assertEqual(self.active(), field)
            # a press with the bad field: the message again, nothing appended
            self.el("Button1").click()
            self.assertEqual(self.box()[1], f"'{self.el(field).get_attribute('value')}' is not a valid integer value.")
            self.el("box-ok").click()
            self.assertEqual(self.memo(), "")
            self.paste(field, start)
            self.assertIsNone(self.box())

    def test_word_limit(self):
        self.open()
        self.paste("edEndroit", "2001")
        self.el("Button1").click()
        refused = native("--place=2001").stderr.decode()
        message = refused.removeprefix("karvelune-names: ").removesuffix(" (see --help)\n")
        self.assertEqual(self.box(), ("Karvelune", message))
        self.assertIn("error", self.el("box").get_attribute("class"))
        self.el("box-ok").click()
        self.assertEqual(self.memo(), "")

    def test_help_cycles_and_credits_do_not_move_it(self):
        self.open()
        shown = []
        for press in range(7):
            if press == 2:
                self.el("Button2").click()
                self.assertEqual(self.box(), ("Karvelune", CREDITS))
                self.assertNotIn("error", self.el("box").get_attribute("class"))
                self.el("box-ok").click()
            self.el("Button3").click()
            shown.append(self.box()[1])
            self.el("box-ok").click()
            self.assertEqual(self.active(), "Button3")
        self.assertEqual(len(HELP), 3)
        self.assertEqual(shown, [HELP[i % 3] for i in range(7)])

    def test_keyboard_only(self):
        self.open()
        self.js("document.activeElement.blur()")
        order = []
        body = self.driver.find_element(By.TAG_NAME, "body")
        body.send_keys(Keys.TAB)
        for _ in TAB_ORDER:
            order.append(self.active())
            self.driver.switch_to.active_element.send_keys(Keys.TAB)
        self.assertEqual(order, TAB_ORDER)
        self.js("document.getElementById('Button1').focus()")
        self.driver.switch_to.active_element.send_keys(Keys.ENTER)
        self.driver.switch_to.active_element.send_keys(Keys.SPACE)
        self.assertEqual(self.memo().count("\n\n") + self.memo().endswith("\n"), 2)
        self.js("document.getElementById('Button3').focus()")
        self.driver.switch_to.active_element.send_keys(Keys.SPACE)
        self.assertEqual(self.box()[1], HELP[0])
        self.driver.switch_to.active_element.send_keys(Keys.SPACE)
        self.assertIsNone(self.box())
        self.assertEqual(self.active(), "Button3")
        self.js("document.getElementById('cbCompter').focus()")
        self.driver.switch_to.active_element.send_keys(Keys.SPACE)
        self.assertTrue(self.el("cbCompter").is_selected())

    def test_accessible_names_hold_the_visible_labels_and_descriptions_explain_in_english(self):
        self.open()
        self.assertEqual(self.js("return document.documentElement.lang"), "fr")
        for name, control in DESIGN.items():
            with self.subTest(name=name):
                element = self.driver.find_element(By.ID, name)
                label = element.accessible_name
                visible = control.get("text", "").strip()
                buddy = next((c["text"] for c in DESIGN.values() if c.get("buddy") == name), None)
                if buddy is None:
                    buddy = self.js("const l = document.querySelector(`label[for=${arguments[0]}]:not(.unseen)`);"
                                    "return l && l.textContent", name)
                if buddy:
                    self.assertIn(buddy.strip(), label)
                elif visible and control["class"] != "QLabel":
                    self.assertIn(visible, label)
                elif control.get("accessibleName"):
                    self.assertEqual(label, control["accessibleName"])
                described = self.js("return arguments[0].getAttribute('aria-describedby')", element)
                explained = [control.get("accessibleDescription", "")]
                if control.get("accessibleName") and (buddy or visible):
                    explained.append(control["accessibleName"])
                explained = [text for text in explained if text]
                if not explained:
                    continue
                note = self.js("return document.getElementById(arguments[0])", described)
                for text in explained:
                    self.assertIn(text, note.get_attribute("textContent"))
                self.assertEqual(note.get_attribute("lang"), "en")
        self.assertEqual(self.driver.find_element(By.TAG_NAME, "h1").get_attribute("textContent"), "Karvelune")

    def test_each_press_is_told_politely_and_refusals_as_alerts(self):
        self.open()
        said = self.el("said")
        self.assertEqual(said.get_attribute("aria-live"), "polite")
        self.assertIsNone(self.el("Memo1").get_attribute("aria-live"))
        for _ in range(2):
            self.el("Button1").click()
            lines = self.memo().split("\n\n")[-1] if self.memo().count("\n") > 2 else self.memo()
            self.wait(lambda d: said.get_attribute("textContent") == lines.rstrip("\n"))
        self.paste("edPrefixe", "x")
        self.assertEqual(self.el("box").get_attribute("role"), "alertdialog")
        self.assertEqual(self.el("box-text").get_attribute("lang"), "en")
        # the icon is drawn, not a glyph some font may lack
        icon = self.js("const r = document.getElementById('box-icon').getBoundingClientRect(); return [r.width, r.height]")
        self.assertEqual(icon, [32, 32])
        self.assertEqual(self.js("return getComputedStyle(document.getElementById('box-text'), '::before').content"),
                         "none")
        self.el("box-ok").click()
        self.paste("edPrefixe", "3")
        self.el("Button3").click()
        self.assertEqual(self.el("box").get_attribute("role"), "dialog")
        self.assertEqual(self.js("return getComputedStyle(document.getElementById('box-icon')).display"), "none")
        self.el("box-ok").click()

    # ---- the link of a name ---------------------------------------------------

    def share(self):
        """Presses Share this name with the clipboard allowed; returns the
        link it copied."""
        origin = self.url.rstrip("/")
        self.driver.execute_cdp_cmd("Browser.grantPermissions", {
            "origin": origin, "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
        self.js("navigator.clipboard.writeText('')")
        self.el("share").click()
        self.wait(lambda d: self.el("share-status").text != "")
        self.assertEqual(self.el("share-status").text, "The link of this name is copied: paste it to share the name.")
        return self.driver.execute_async_script("navigator.clipboard.readText().then(arguments[0])")

    def address(self):
        return self.js("return location.href")

    def test_share_link_round_trip(self):
        self.open()
        self.paste("edComp", "1")
        self.el("cbTraduire").click()
        self.el("cbCompter").click()
        self.el("Button1").click()
        lines = self.memo()
        self.assertEqual(self.address(), self.url)  # a press leaves no link in the address bar
        link = self.share()
        self.assertEqual(self.el("share-status").get_attribute("role"), "status")
        params = dict(urllib.parse.parse_qsl(urllib.parse.urlsplit(link).fragment, keep_blank_values=True))
        self.assertEqual(params["complement"], "1")
        self.assertRegex(params["seed"], r"^\d+$")
        args = [f"--{group}={params[group]}" for group in GROUPS]
        expected = native("--seed", params["seed"], "--count", "1", "--translate", "--letters", *args)
        self.assertEqual(lines + "\n", expected.stdout.decode())
        self.open("#" + urllib.parse.urlsplit(link).fragment)
        self.assertEqual(self.memo(), lines)
        self.assertEqual(self.address(), link)  # the name shown is the link's: the bar keeps it
        self.assertEqual(self.el("edComp").get_attribute("value"), "1")
        self.assertTrue(self.el("cbTraduire").is_selected() and self.el("cbCompter").is_selected())
        self.assertFalse(self.el("cbFourtz").is_selected())
        self.assertEqual(self.el("notice").text, "")
        self.assertEqual(self.share(), link)
        # another press: another seed, and the bar no longer shows the old link
        history = self.js("return history.length")
        self.el("Button1").click()
        self.assertEqual(self.address(), self.url)
        self.assertEqual(self.el("share-status").text, "")
        self.assertNotEqual(self.share(), link)
        self.assertEqual(self.js("return history.length"), history)

    def test_links_hold_the_counts_values(self):
        self.open()
        cases = [("edComp", "0" * 5000 + "1", "1"), ("edPrefixe", "$A", "10"), ("edRiviere", " 2", "2"),
                 ("edSuffixe", "-" + "0" * 3000 + "3", "-3")]
        for field, text, value in cases:
            self.paste(field, text)
        self.el("Button1").click()
        lines = self.memo()
        link = self.share()
        self.assertLess(len(link), len(self.url) + 200)
        params = dict(urllib.parse.parse_qsl(urllib.parse.urlsplit(link).fragment))
        for field, _, value in cases:
            self.assertEqual(params[GROUPS[FIELDS.index(field)]], value)
        self.open("#" + urllib.parse.urlsplit(link).fragment)
        self.assertEqual(self.el("notice").text, "")
        self.assertEqual(self.memo(), lines)

    def test_a_changed_address_shows_its_name_and_back_and_forward_walk_them(self):
        self.open()
        names = lambda: self.memo().split()  # a name a line, no options ticked
        links = []
        for seed in ("5", "6"):
            self.js("location.hash = arguments[0]", f"prefix=2&seed={seed}")
            self.wait(lambda d: len(names()) == len(links) + 1)
            links.append(names()[-1])
        self.assertEqual(links[0] + "\n\n", native("--seed=5", "--count=1", "--prefix=2").stdout.decode())
        self.assertEqual(self.el("edPrefixe").get_attribute("value"), "2")
        self.driver.back()
        self.wait(lambda d: names()[-1] == links[0])
        self.assertTrue(self.address().endswith("#prefix=2&seed=5"))
        self.driver.forward()
        self.wait(lambda d: names()[-1] == links[1] and len(names()) == 4)
        self.js("location.hash = 'seed=abc'")
        self.wait(lambda d: self.el("notice").text != "")
        self.assertEqual(self.el("notice").text,
                         "This address holds no name the page can show; the page is left as it was.")
        self.assertEqual(self.el("edPrefixe").get_attribute("value"), "2")
        self.el("Button1").click()  # the bad link's notice goes at the next press
        self.assertEqual(self.el("notice").text, "")
        self.assertFalse(self.el("notice").is_displayed())
        self.assertEqual(self.address(), self.url)

    def test_presses_add_no_history_entry(self):
        self.open("#prefix=1&seed=9")
        history = self.js("return history.length")
        self.js("const b = document.getElementById('Button1'); for (let i = 0; i < 300; ++i) b.click()")
        self.assertEqual(self.memo().count("\n\n"), 300)
        self.assertEqual(self.js("return history.length"), history)
        self.assertEqual(self.address(), self.url)

    def test_share_sheet_on_a_touch_screen_and_a_link_to_copy_without_a_clipboard(self):
        self.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        try:
            self.open()
            self.assertTrue(self.js("return matchMedia('(pointer: coarse)').matches"))
            self.js("Object.defineProperty(navigator, 'share', {value: (data) => {"
                    "window.shared = data; return Promise.resolve(); }})")
            self.el("Button1").click()
            self.el("share").click()
            self.wait(lambda d: self.el("share-status").text != "")
            self.assertEqual(self.el("share-status").text, "The link of this name was shared.")
            shared = self.js("return window.shared")
            self.assertEqual(shared["text"] + "\n", self.memo())
            self.assertTrue(shared["url"].startswith(self.url + "#"))
        finally:
            self.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": False})
        self.open()
        self.js("Object.defineProperty(navigator.clipboard, 'writeText', {value: () => Promise.reject(new Error('denied'))})")
        self.el("Button1").click()
        self.el("share").click()
        self.wait(lambda d: self.el("share-status").text != "")
        self.assertEqual(self.el("share-status").text, "Copy the selected link to share this name.")
        self.assertEqual(self.active(), "share-link")
        link = self.el("share-link").get_attribute("value")
        self.assertEqual(self.js("const f = document.activeElement; return f.value.slice(f.selectionStart, f.selectionEnd)"), link)
        self.open(link[len(self.url):])
        self.assertEqual(self.el("notice").text, "")

    def test_hostile_or_malformed_addresses_are_ignored(self):
        addresses = [f"#prefix={urllib.parse.quote(p)}&seed=1" for p in PAYLOADS] + [
            "#seed=abc", "#seed=18446744073709551616", "#prefix=1&prefix=2&seed=1", "#prefix=3",
            "#%E0%A4%A&seed=1", "#prefix=2001&seed=1", "#onload=1&seed=1", "#seed=1&translate=yes",
            "#" + "a" * 100000, "#seed=" + "9" * 5000, "#<script>window.pwned=1</script>",
        ]
        for address in addresses:
            with self.subTest(address=address[:60]):
                self.open(address)
                notice = self.el("notice")
                self.assertTrue(notice.is_displayed())
                self.assertNotIn("\n", notice.text)
                self.assertEqual(len(self.driver.find_elements(By.CSS_SELECTOR, "#notice *")), 0)
                self.assertIsNone(self.box())
                self.assertEqual(self.memo(), "")
                self.assertEqual(self.el("edPrefixe").get_attribute("value"), "3")
                self.assertEqual(self.el("lbPoss").text, "Acduellement 17160 meilichkeiten !")
                self.assert_no_payload_ran()

    # ---- bad input -------------------------------------------------------------

    def test_hostile_pastes_are_text(self):
        self.open()
        corpus = sorted((SOURCE / "fuzz/corpus/ReadCountFuzz").iterdir())
        texts = [p.read_bytes().decode("utf-8", "replace") for p in corpus] + PAYLOADS
        for text in texts:
            for field, group in zip(FIELDS, GROUPS):
                with self.subTest(text=text[:40], field=field):
                    held = self.paste(field, text)
                    if "\0" in held:
                        continue
                    theirs = native(f"--{group}={held}", "--count=0")
                    if b"is not a valid integer value" not in theirs.stderr:  # a number, maybe a large one
                        self.assertIsNone(self.box())
                    else:
                        self.assertEqual(self.box(), ("Karvelune", f"'{elide(held)}' is not a valid integer value."))
                        self.assertEqual(self.js("return document.getElementById('box-text').children.length"), 0)
                        self.el("box-ok").click()
                    self.paste(field, "1")
                    self.assert_no_payload_ran()
        self.paste("Memo1", PAYLOADS[0])
        self.el("Button1").click()
        self.assertTrue(self.memo().startswith(PAYLOADS[0] + "\n"))
        self.assert_no_payload_ran()

    def test_a_huge_paste_keeps_the_dialog_on_screen(self):
        for width, height in ((800, 900), (360, 640)):
            with self.subTest(width=width):
                self.driver.set_window_size(width, height)
                self.open()
                self.paste("edRiviere", "9" * 50000 + "\n" + "x" * 50000)
                self.assertIsNotNone(self.box())
                inner = self.js("return [innerWidth, innerHeight]")
                for id_ in ("box", "box-ok"):
                    r = self.js("return arguments[0].getBoundingClientRect().toJSON()", self.el(id_))
                    self.assertGreaterEqual(r["left"], 0)
                    self.assertGreaterEqual(r["top"], 0)
                    self.assertLessEqual(r["right"], inner[0])
                    self.assertLessEqual(r["bottom"], inner[1])
                self.el("box-ok").click()
                self.assertIsNone(self.box())
        self.driver.set_window_size(800, 900)

    # ---- names in bulk -----------------------------------------------------------

    def download(self, **fields):
        self.open()
        self.js("document.getElementById('download').open = true")
        for key, value in fields.items():
            element = self.el(key)
            if element.get_attribute("type") == "checkbox":
                if element.is_selected() != value:
                    element.click()
            elif element.tag_name == "select":
                self.js("arguments[0].value = arguments[1]", element, value)
            else:
                self.paste(key, value)
        before = set(pathlib.Path(self.downloads).iterdir())
        self.el("dl-start").click()
        return before

    def new_files(self, before):
        """The files downloaded since `before`, once the browser has given
        them their names (it writes into a hidden or .crdownload file first)."""
        return self.wait(lambda d: [p for p in pathlib.Path(self.downloads).iterdir()
                                    if p not in before and not p.name.endswith(".crdownload")
                                    and not p.name.startswith(".")], 30)

    def test_download_is_the_program_output(self):
        before = self.download(**{"dl-count": "2000", "dl-format": "csv", "dl-seed": "7",
                                  "dl-unique": True, "dl-min": "30"})
        self.wait(lambda d: self.el("dl-status").text.startswith("Done"), 60)
        files = self.new_files(before)
        expected = native("--count=2000", "--format=csv", "--seed=7", "--unique", "--min-letters=30")
        self.assertEqual(files[0].read_bytes(), expected.stdout)
        self.assertEqual(self.js("return document.getElementById('dl-progress').value"), 1)

    def test_download_refusals_and_cap(self):
        self.download(**{"dl-count": "5", "dl-min": "900"})
        self.wait(lambda d: not self.el("dl-start").get_property("disabled"), 60)
        refused = native("--count=5", "--min-letters=900", "--seed=1").stderr.decode().strip()
        self.assertEqual(re.sub(r"\d+ to \d+", "", self.el("dl-status").text), re.sub(r"\d+ to \d+", "", refused))
        self.download(**{"dl-count": "1000001"})
        self.assertIn("1,000,000", self.el("dl-status").text)
        self.assertFalse(self.el("dl-start").get_property("disabled"))

    def test_download_shows_progress_and_cancels(self):
        self.download(**{"edPrefixe": "5", "dl-count": "1000000", "dl-format": "list", "dl-unique": True})
        self.wait(lambda d: 0 < self.js("return document.getElementById('dl-progress').value") < 1, 60, 0.02)
        self.el("Button3").click()  # the page answers while the names are written
        self.assertEqual(self.box()[1], HELP[0])
        self.el("box-ok").click()
        self.el("dl-cancel").click()
        self.assertEqual(self.el("dl-status").text, "Cancelled.")
        self.assertFalse(self.el("dl-start").get_property("disabled"))


    def test_download_reads_numbers_as_the_panel_shows_them(self):
        before = self.download(**{"dl-count": " 1,000 ", "dl-format": "list", "dl-seed": " 12 "})
        self.wait(lambda d: self.el("dl-status").text.startswith("Done"), 60)
        files = self.new_files(before)
        self.assertEqual(files[0].name, "karvelune-names-12-list.txt")
        self.assertEqual(files[0].read_bytes(), native("--count=1000", "--format=list", "--seed=12").stdout)
        refusals = [
            ({"dl-count": "1e6"}, "How many names: '1e6' is not a whole number from 0 to 1,000,000."),
            ({"dl-count": ""}, "How many names: write a whole number from 0 to 1,000,000."),
            ({"dl-count": "0"}, "How many names is 0: there is nothing to download."),
            ({"dl-seed": "-5"}, "Seed: '-5' is not a whole number from 0 to 18,446,744,073,709,551,615."),
            ({"dl-min": "9", "dl-max": "3"}, "Letters: at least 9 is more than at most 3."),
            ({"edSuffixe": "x"}, "'x' is not a valid integer value."),  # the window's own words
        ]
        for fields, text in refusals:
            with self.subTest(fields=fields):
                self.open()
                self.js("document.getElementById('download').open = true")
                for key, value in fields.items():
                    self.paste(key, value)
                    if self.box():  # the form's dialog for a bad count, at once as in the window
                        self.el("box-ok").click()
                before = set(pathlib.Path(self.downloads).iterdir())
                self.el("dl-start").click()
                self.assertEqual(self.el("dl-status").text, text)
                self.assertFalse(self.el("dl-start").get_property("disabled"))
                time.sleep(0.3)
                self.assertEqual(set(pathlib.Path(self.downloads).iterdir()), before)

    def test_download_estimates_its_size_and_refuses_a_file_too_large(self):
        self.download(**{"edPrefixe": "1997", "dl-count": "1,000,000"})
        self.wait(lambda d: not self.el("dl-start").get_property("disabled"), 30)
        status = self.el("dl-status").text
        self.assertRegex(status, r"^That file would take about \d+(\.\d)? GB, more than a browser can hold")
        self.assertEqual(self.js("return document.getElementById('dl-progress').value"), 0)
        self.download(**{"dl-count": "200000", "dl-format": "csv"})
        self.wait(lambda d: "about" in self.el("dl-status").text or self.el("dl-status").text.startswith("Done"), 30)
        self.assertRegex(self.el("dl-status").text, r"^Writing 200,000 names, about \d+(\.\d)? MB…$|^Done")
        self.wait(lambda d: self.el("dl-status").text.startswith("Done"), 60)

    def test_download_leaves_no_state_behind(self):
        before = self.download(**{"dl-count": "50", "dl-format": "text", "dl-seed": "3"})
        self.wait(lambda d: self.el("dl-status").text.startswith("Done"), 60)
        self.assertEqual(self.new_files(before)[0].name, "karvelune-names-3.txt")
        self.assertTrue(self.el("dl-file").is_displayed())
        # a refusal after a success: no full bar, no old file offered
        self.paste("dl-count", "abc")
        self.el("dl-start").click()
        self.assertTrue(self.el("dl-status").text.startswith("How many names"))
        self.assertEqual(self.js("return document.getElementById('dl-progress').value"), 0)
        self.assertFalse(self.el("dl-file").is_displayed())
        self.assertIsNone(self.el("dl-file").get_attribute("href"))
        # by keyboard: focus goes from Download to Cancel and back, never to the page
        enabled = self.js("return getComputedStyle(document.getElementById('dl-start')).color")
        disabled = self.js("return getComputedStyle(document.getElementById('dl-cancel')).color")
        self.assertNotEqual(enabled, disabled)
        self.paste("edPrefixe", "5")
        self.paste("dl-count", "1000000")
        self.el("dl-format").send_keys("list")
        self.js("document.getElementById('dl-unique').checked = true")
        self.js("document.getElementById('dl-start').focus()")
        self.driver.switch_to.active_element.send_keys(Keys.ENTER)
        self.assertEqual(self.active(), "dl-cancel")
        self.assertNotEqual(self.js("return getComputedStyle(document.getElementById('dl-cancel')).color"), disabled)
        self.wait(lambda d: 0 < self.js("return document.getElementById('dl-progress').value") < 1, 60, 0.02)
        self.driver.switch_to.active_element.send_keys(Keys.ENTER)
        self.assertEqual(self.el("dl-status").text, "Cancelled.")
        self.assertEqual(self.active(), "dl-start")
        self.assertEqual(self.js("return document.getElementById('dl-progress').value"), 0)

    def test_download_opened_from_disk_says_what_to_do(self):
        self.driver.get((SITE / "index.html").as_uri())
        self.wait(lambda d: d.execute_script("return 'ready' in document.documentElement.dataset"))
        self.js("document.getElementById('download').open = true")
        self.el("dl-start").click()
        self.wait(lambda d: not self.el("dl-start").get_property("disabled"), 30)
        status = self.el("dl-status").text
        self.assertIn("Open the page from its address", status)
        self.assertNotRegex(status, r"\bmake\b")

    # ---- accessibility and layout ----------------------------------------------------

    def axe(self):
        """Every rule of axe-core, the best practices and the experimental ones
        included: each violation's rule, impact and elements."""
        self.js(AXE.read_text(encoding="utf-8"))
        return self.driver.execute_async_script(
            "const rules = Object.fromEntries(axe.getRules().map(r => [r.ruleId, {enabled: true}]));"
            "axe.run(document, {rules}).then(r => arguments[0](r.violations.map("
            "v => [v.id, v.impact, v.nodes.map(n => n.target.join(' '))])))")

    def test_axe_finds_nothing(self):
        # The window's design at its own size has its 13 px check boxes in
        # rows 16 px apart, closer than 24 px targets allow; on a phone they
        # are 24 px, 44 px apart.
        designed = [["target-size", "serious", ["#cbTraduire", "#cbFourtz", "#cbCompter"]]]
        for width in (800, 360):
            with self.subTest(width=width):
                self.driver.set_window_size(width, 800)
                self.open()
                expected = designed if width == 800 else []
                self.el("Button1").click()
                self.js("document.getElementById('download').open = true")
                self.assertEqual(self.axe(), expected)
                self.el("Button2").click()
                self.assertEqual(self.axe(), [])  # the rest of the page is inert
                self.el("box-ok").click()
                self.paste("edPrefixe", "x")
                self.assertEqual(self.axe(), [])
                self.el("box-ok").click()
        self.driver.set_window_size(800, 900)

    # Whatever of the form overlaps or is cut off: pairs of controls whose
    # boxes (with the text that runs past them) overlap, fields and buttons
    # whose text does not fit, controls outside the form or the page.
    FAULTS = """
        const form = document.getElementById('TForm1');
        const outer = form.getBoundingClientRect();
        const parts = [...form.querySelectorAll('[data-ui]:not(fieldset), legend')];
        const name = (e) => e.dataset.ui || e.tagName;
        const faults = [];
        const boxes = parts.map((e) => {
            const r = e.getBoundingClientRect();
            const text = e.matches('label, legend, .label');
            if (!text && !e.classList.contains('memo') && (e.scrollWidth > e.clientWidth + 1 || e.scrollHeight > e.clientHeight + 1))
                faults.push('cut off: ' + name(e));
            return {left: r.left, top: r.top, right: r.left + Math.max(r.width, text ? e.scrollWidth : 0),
                    bottom: r.top + Math.max(r.height, text ? e.scrollHeight : 0)};
        });
        boxes.forEach((a, i) => {
            if (a.left < outer.left - 1 || a.right > outer.right + 1 || a.top < outer.top - 1 || a.bottom > outer.bottom + 1
                || a.right > document.documentElement.clientWidth)
                faults.push('outside: ' + name(parts[i]));
            boxes.forEach((b, j) => {
                if (j > i && !parts[i].contains(parts[j]) && !parts[j].contains(parts[i]) &&
                    Math.min(a.right, b.right) - Math.max(a.left, b.left) > 1 &&
                    Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top) > 1)
                    faults.push('overlap: ' + name(parts[i]) + ' ' + name(parts[j]));
            });
        });
        return faults;"""

    # The text-spacing override of WCAG 1.4.12, as a visitor's style sheet
    # sets it on every element.
    TEXT_SPACING = """
        for (const e of document.querySelectorAll('*')) {
            e.style.setProperty('line-height', '1.5', 'important');
            e.style.setProperty('letter-spacing', '0.12em', 'important');
            e.style.setProperty('word-spacing', '0.16em', 'important');
        }
        for (const e of document.querySelectorAll('p'))
            e.style.setProperty('margin-bottom', '2em', 'important');"""

    def test_text_that_grows_never_overlaps_or_is_cut_off(self):
        for width in (800, 360):
            with self.subTest(width=width, text="as designed"):
                self.driver.set_window_size(width, 900)
                self.open()
                self.assertEqual(self.js(self.FAULTS), [])
                if width == 800:  # the window as designed
                    self.assertEqual(self.el("TForm1").get_attribute("class"), "window")
            with self.subTest(width=width, text="spaced"):
                self.js(self.TEXT_SPACING)
                self.wait(lambda d: self.js(self.FAULTS) == [], 5)
        self.driver.set_window_size(800, 900)
        large = browser(prefs={"webkit.webprefs.minimum_font_size": 16})
        try:
            large.set_window_size(800, 900)
            large.get(self.url)
            WebDriverWait(large, 20).until(lambda d: d.execute_script("return 'ready' in document.documentElement.dataset"))
            self.assertEqual(large.execute_script(self.FAULTS), [])
            self.assertEqual(large.execute_script("return document.getElementById('TForm1').className"), "window flow")
        finally:
            large.quit()

    def test_a_phone_has_large_text_and_targets(self):
        self.driver.set_window_size(360, 740)
        try:
            self.open()
            self.js("document.getElementById('download').open = true")
            self.el("Button1").click()
            sizes = self.js("return [...document.querySelectorAll('body *')].filter(e => e.checkVisibility({visibilityProperty: true}) && !e.closest('.unseen') &&"
                            " [...e.childNodes].some(n => n.nodeType == 3 && n.textContent.trim()))"
                            ".map(e => [e.id || e.tagName, parseFloat(getComputedStyle(e).fontSize)])")
            self.assertEqual([s for s in sizes if s[1] < 16], [])
            targets = self.js("return [...document.querySelectorAll('input, button, select, summary, a[href], .memo')]"
                              ".filter(e => e.checkVisibility()).map(e => { const r = e.getBoundingClientRect();"
                              " return [e.id || e.tagName, e.type || '', Math.round(r.width), Math.round(r.height)]; })")
            for id_, kind, width, height in targets:
                with self.subTest(target=id_):
                    least = 24 if kind == "checkbox" or id_ == "share" else 44
                    self.assertGreaterEqual(min(width, height), least)
        finally:
            self.driver.set_window_size(800, 900)

    def test_layout_is_the_design(self):
        self.open()
        origin = self.js("return document.getElementById('TForm1').getBoundingClientRect().toJSON()")
        for name, control in DESIGN.items():
            with self.subTest(name=name):
                r = self.js("return document.querySelector(`[data-ui=${arguments[0]}]`).getBoundingClientRect().toJSON()",
                            name)
                self.assertAlmostEqual(r["left"] - origin["left"], control["x"], delta=3)
                self.assertAlmostEqual(r["top"] - origin["top"], control["y"], delta=3)
                if control["class"] != "QLabel":  # a label is as wide as its text
                    self.assertAlmostEqual(r["width"], control["width"], delta=3)
                    self.assertAlmostEqual(r["height"], control["height"], delta=3)
        sizes = self.js("return [...document.querySelectorAll('[data-ui]')].map(e => parseFloat(getComputedStyle(e).fontSize))")
        self.assertEqual(self.js("return parseFloat(getComputedStyle(document.getElementById('Button1')).fontSize)"), 27)
        self.assertEqual(self.js("return parseFloat(getComputedStyle(document.getElementById('Label2')).fontSize)"), 11)
        self.driver.set_window_size(360, 740)
        try:
            self.open()
            self.el("Button1").click()
            self.assertLessEqual(self.js("return document.documentElement.scrollWidth"),
                                 self.js("return document.documentElement.clientWidth"))
            width = self.js("return document.documentElement.clientWidth")
            for name in DESIGN:
                r = self.js("return document.querySelector(`[data-ui=${arguments[0]}]`).getBoundingClientRect().toJSON()",
                            name)
                self.assertGreaterEqual(r["left"], 0, name)
                self.assertLessEqual(r["right"], width, name)
                self.assertTrue(self.js("const e = document.querySelector(`[data-ui=${arguments[0]}]`);"
                                        "return e.scrollWidth <= e.clientWidth + 1 || e.classList.contains('memo')", name), name)
            phone = self.js("return [...document.querySelectorAll('[data-ui]')].map(e => parseFloat(getComputedStyle(e).fontSize))")
            for desk, small in zip(sizes, phone):
                self.assertGreaterEqual(small, desk)
        finally:
            self.driver.set_window_size(800, 900)

    def test_opened_from_disk(self):
        self.driver.get_log("browser")  # what earlier pages said
        self.driver.get((SITE / "index.html").resolve().as_uri())
        self.wait(lambda d: d.execute_script("return 'ready' in document.documentElement.dataset"))
        self.el("Button1").click()
        self.assertEqual(len(self.memo().split("\n")), 2)
        self.assertEqual(self.el("lbPoss").text, "Acduellement 17160 meilichkeiten !")
        # nothing the page may not have from disk: no preload, no manifest, no error
        self.assertEqual(self.js("return document.querySelectorAll('link[rel=preload], link[rel=manifest]').length"), 0)
        self.assertEqual([entry["message"] for entry in self.driver.get_log("browser")
                          if entry["level"] in ("SEVERE", "WARNING")], [])
        self.open()
        self.assertEqual(self.js("return document.querySelector('link[rel=manifest]').getAttribute('href')"),
                         "manifest.webmanifest")

    def test_offline_once_visited(self):
        self.open()
        self.wait(lambda d: d.execute_script("return navigator.serviceWorker.controller !== null")
                  or d.refresh() or False, 30)
        self.server.__exit__()
        try:
            self.driver.get(self.url + "?offline")
            self.wait(lambda d: d.execute_script("return 'ready' in document.documentElement.dataset"))
            self.el("Button1").click()
            self.assertEqual(len(self.memo().split("\n")), 2)
        finally:
            self.server = Server(urllib.parse.urlsplit(self.url).port)
            self.server.__enter__()
            type(self).server = self.server


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[4:], verbosity=2)
