#!/usr/bin/env python3
"""Writes the page's form from the window's design: every control of
ui/Unit1.ui with its text, accessible name and description, in the window's
tab order, and layout.css with the window's rectangles and font sizes.

    form.py UNIT1_UI PAGE_TEMPLATE WIDE_CSS SETTINGS_JSON OUTPUT_DIR

Each field and check box that sets one of the settings of SETTINGS_JSON (the
C library's table, as web/npm/generate.mjs lists it) says which in its
data-setting: the one its widget names in the design (its "setting"). A
count field starts with its setting's default.

The form carries the window's title and the boxes' (PROJECT, the program's
name) in its data-title and data-box-title. The template's <!--form--> is
replaced by the form. The rectangles, and the
rules of WIDE_CSS, hold from the window's width (and the page's margins) up,
where the page shows the window as it is; below it the controls flow
(style.css)."""
import html
import json
import pathlib
import sys
import xml.etree.ElementTree as ET

DPI = 96  # the window's design resolution: points become pixels at it


def prop(widget, name, kind="string"):
    node = widget.find(f"property[@name='{name}']/{kind}")
    return node


def text_of(widget, name):
    node = prop(widget, name)
    return node.text or "" if node is not None else ""


def rect(widget):
    node = prop(widget, "geometry", "rect")
    return {k: int(node.find(k).text) for k in ("x", "y", "width", "height")}


def font(widget):
    node = prop(widget, "font", "font")
    if node is None:
        return None
    family = node.findtext("family")
    points = int(node.findtext("pointsize"))
    return family, round(points * DPI / 72), node.findtext("bold") == "true"


def read_form(path):
    root = ET.parse(path).getroot()
    form = root.find("widget")
    order = [t.text for t in root.findall("tabstops/tabstop")]
    return form, order


def attr(**attrs):
    parts = []
    for key, value in attrs.items():
        if value is None:
            continue
        key = key.rstrip("_").replace("_", "-")
        parts.append(key if value is True else f'{key}="{html.escape(value)}"')
    return " ".join(parts)


# What a control of the form may set, by the row's kind: a field a group's
# word count, a check box a flag.
FITS = {"QLineEdit": lambda row: row.get("words") is True, "QCheckBox": lambda row: row["type"] == "bool"}


def settings_of(form, table):
    """The row of the table each field and check box of the form sets, by its
    object name: the setting the design names (the widget's "setting"),
    which must be one of the table's."""
    rows = {row["name"]: row for row in json.loads(table.read_text(encoding="utf-8"))}
    matched = {}
    for widget in form.iter("widget"):
        setting = text_of(widget, "setting")
        if not setting:
            continue
        if setting not in rows:
            raise SystemExit(f"form.py: {widget.get('name')} sets {setting}, which the table has not")
        if not FITS.get(widget.get("class"), lambda row: False)(rows[setting]):
            raise SystemExit(f"form.py: a {widget.get('class')} cannot set {setting}")
        matched[widget.get("name")] = rows[setting]
    return matched


def control(widget, notes):
    """A control of the form. The name a control is known by is its visible
    text wherever it has one (its label's, its own), so that a visitor who
    says what they see reaches it; the design's accessible name and
    description, in English, become its description. A control with no
    visible text (the output box) is named by the design's accessible name."""
    cls, name = widget.get("class"), widget.get("name")
    row = notes.settings.get(name, {})
    setting = row.get("name")
    text = html.escape(text_of(widget, "text"))
    visible = bool(text.strip()) or name in notes.buddies or cls == "QLabel"
    labelled, described = notes.add(widget, visible or cls == "QPlainTextEdit")
    common = dict(aria_labelledby=labelled, aria_describedby=described)
    if cls == "QLineEdit":
        # A count field starts with its setting's default, written out.
        return f'<input {attr(type="text", id=name, data_ui=name, data_setting=setting, value=row.get("fallback"), **common, autocomplete="off", spellcheck="false")}>'
    if cls == "QLabel":
        buddy = widget.find("property[@name='buddy']/cstring")
        if buddy is not None:
            return f'<label {attr(for_=buddy.text, id=name, data_ui=name)}>{text}</label>'
        return f'<p {attr(id=name, data_ui=name, class_="label", aria_describedby=described)}>{text}</p>'
    if cls == "QCheckBox":
        return (f'<label {attr(data_ui=name, class_="check")}><input '
                f'{attr(type="checkbox", id=name, data_setting=setting, **common)}>'
                f' {text}</label>')
    if cls == "QPlainTextEdit":
        # Lines of text the visitor may edit, laid out only where they show
        # (page.js); a screen reader reads it as a text box, named by a text
        # out of sight: the window shows none. It scrolls once it holds a
        # few names, and a region that scrolls must be reached by the
        # keyboard: an editable block is, but its tabIndex still reads -1, so
        # tools (axe-core) take it for one that is not; tabindex 0 says so
        # and keeps its place, the window's, in the tab order.
        label = f'<span {attr(id=name + "-name", class_="unseen", lang="en")}>{html.escape(text_of(widget, "accessibleName"))}</span>'
        return label + (f'<div {attr(id=name, data_ui=name, class_="memo", role="textbox", aria_multiline="true", aria_labelledby=name + "-name", aria_describedby=described, contenteditable="plaintext-only", tabindex="0", spellcheck="false")}></div>')
    if cls == "QPushButton":
        return f'<button {attr(type="button", id=name, data_ui=name, **common)}>{text}</button>'
    raise SystemExit(f"form.py: no page control for {cls} {name}")


class Notes:
    """The design's accessible names and descriptions, in English, as hidden
    texts the controls point to; and the controls a label of the form names
    (its buddies)."""

    def __init__(self, form, settings):
        self.settings = settings
        self.markup = []
        self.buddies = {p.findtext("cstring") for p in form.iter("property") if p.get("name") == "buddy"}

    def note(self, id_, text):
        self.markup.append(f'<span {attr(id=id_, lang="en", hidden=True)}>{html.escape(text)}</span>')
        return id_

    def add(self, widget, named):
        """The ids of the control's name (None when a text it shows or a
        label names it) and of its description (None when it has none)."""
        name = widget.get("name")
        label = text_of(widget, "accessibleName")
        desc = text_of(widget, "accessibleDescription")
        labelled = None
        if label and not named:
            labelled = self.note(f"{name}-name", label)
        elif label and widget.get("class") != "QPlainTextEdit":
            # its visible text names it; the design's name explains it
            desc = f"{label}: {desc}" if desc else label
        described = self.note(f"{name}-desc", desc) if desc else None
        return labelled, described


def in_tab_order(children, order):
    """The controls in the window's tab order; a label follows its buddy, one
    without a buddy comes last."""
    def place(widget):
        name = widget.get("name")
        if name in order:
            return (order.index(name), 0)
        buddy = widget.find("property[@name='buddy']/cstring")
        if buddy is not None and buddy.text in order:
            return (order.index(buddy.text), 1)
        inner = [place(w) for w in widget.findall("widget")]
        return min(inner) if inner else (len(order), 0)
    return sorted(children, key=place)


def write(ui, template, wide_css, table, out, project, description):
    form, order = read_form(ui)
    notes, markup, css = Notes(form, settings_of(form, table)), [], []
    family, size, _ = font(form)
    geometry = rect(form)
    window = f'#{form.get("name")}'
    wide_window = f"{window}:not(.flow)"
    css.append(f'{window} {{ font-family: "{family}", "Liberation Sans", Arial, sans-serif; }}')
    wide = [f"{wide_window} {{ position: relative; width: {geometry['width']}px; "
            f"height: {geometry['height']}px; font-size: {size}px; }}",
            f"{wide_window} [data-ui] {{ position: absolute; margin: 0; }}"]

    def visit(widget):
        children = in_tab_order(widget.findall("widget"), order)
        labels = {c.findtext("property[@name='buddy']/cstring"): c for c in children}  # by their field
        pairs = set()  # a count field with its label: one unit wherever the controls flow
        for child in children:
            name = child.get("name")
            r = rect(child)
            box = f'left: {r["x"]}px; top: {r["y"]}px; height: {r["height"]}px;'
            if child.get("class") != "QLabel":  # a label sizes itself to its text
                box += f' width: {r["width"]}px;'
            wide.append(f'{wide_window} [data-ui="{name}"] {{ {box} }}')
            f = font(child)
            if f:
                css.append(f'#{name} {{ font-family: "{f[0]}", sans-serif; font-size: {f[1]}px;'
                           f' font-weight: {"bold" if f[2] else "normal"}; }}')
            buddy = child.find("property[@name='buddy']/cstring")
            if child.get("class") == "QGroupBox":
                title = text_of(child, "title")
                labelled, described = notes.add(child, bool(title))
                markup.append(f'<fieldset {attr(id=name, data_ui=name, class_="group", aria_labelledby=labelled, aria_describedby=described)}>')
                if title:
                    markup.append(f"<legend>{html.escape(title)}</legend>")
                visit(child)
                markup.append("</fieldset>")
            elif buddy is not None and buddy.text in pairs:
                pass  # written with its field
            elif name in labels:
                pairs.add(name)
                markup.extend([f'<span {attr(class_="pair", data_pair=name)}>', control(child, notes),
                               control(labels[name], notes), "</span>"])
            else:
                markup.append(control(child, notes))
        # Flowing, the pairs read as in the window: row by row, left to right,
        # whatever the tab order (which stays the window's).
        rows = sorted({rect(c)["y"] for c in children if c.get("name") in pairs})
        reading = sorted((c for c in children if c.get("name") in pairs),
                         key=lambda c: (rect(c)["y"], rect(c)["x"]))
        for place, child in enumerate(reading):
            row = rows.index(rect(child)["y"])
            css.append(f'{window} [data-pair="{child.get("name")}"] {{ order: {2 * place + 2 * row}; }}')
        for row in range(1, len(rows)):
            first = next(i for i, c in enumerate(reading) if rect(c)["y"] == rows[row])
            markup.append(f'<span class="break" data-break="{row}"></span>')
            css.append(f'{window} [data-break="{row}"] {{ order: {2 * first + 2 * row - 1}; }}')

    visit(form)
    # The window's title, and the message boxes' (the program's name), which
    # the page's script gives the page and its boxes.
    titles = attr(data_title=text_of(form, "windowTitle"), data_box_title=project)
    page = (f'<div id="{form.get("name")}" class="window" {titles}>\n' + "\n".join(markup) +
            "\n" + "\n".join(notes.markup) + "\n</div>")
    out.mkdir(parents=True, exist_ok=True)
    text = template.read_text(encoding="utf-8")
    if text.count("<!--form-->") != 1:
        raise SystemExit("form.py: the template needs one <!--form-->")
    text = text.replace("@PROJECT_NAME@", html.escape(project)).replace(
        "@PROJECT_DESCRIPTION@", html.escape(description))
    (out / "index.html").write_text(text.replace("<!--form-->", page), encoding="utf-8")
    minimum = geometry["width"] + 32  # the window and the page's margins
    (out / "layout.css").write_text(
        "/* Written by web/form.py from ui/Unit1.ui. */\n" + "\n".join(css) +
        f"\n@media (min-width: {minimum}px) {{\n" + "\n".join("  " + line for line in wide) +
        "\n" + wide_css.read_text(encoding="utf-8") + "}\n",
        encoding="utf-8")


if __name__ == "__main__":
    write(*(pathlib.Path(arg) for arg in sys.argv[1:6]), *sys.argv[6:8])
