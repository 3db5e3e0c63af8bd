#!/usr/bin/env python3
"""Writes the page's form from the window's design: every control of
ui/Unit1.ui with its text, accessible name and description, in the window's
tab order, and layout.css with the window's rectangles and font sizes.

    form.py UNIT1_UI PAGE_TEMPLATE WIDE_CSS OUTPUT_DIR

The template's <!--form--> is replaced by the form. The rectangles, and the
rules of WIDE_CSS, hold from the window's width (and the page's margins) up,
where the page shows the window as it is; below it the controls flow
(style.css)."""
import html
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


def control(widget, descriptions):
    cls, name = widget.get("class"), widget.get("name")
    label = text_of(widget, "accessibleName") or None
    desc = text_of(widget, "accessibleDescription")
    described = None
    if desc:
        described = f"{name}-desc"
        descriptions.append(f'<span id="{described}" hidden>{html.escape(desc)}</span>')
    text = html.escape(text_of(widget, "text"))
    if cls == "QLineEdit":
        return f'<input {attr(type="text", id=name, data_ui=name, aria_label=label, aria_describedby=described, autocomplete="off", spellcheck="false")}>'
    if cls == "QLabel":
        buddy = widget.find("property[@name='buddy']/cstring")
        if buddy is not None:
            return f'<label {attr(for_=buddy.text, id=name, data_ui=name)}>{text}</label>'
        return f'<p {attr(id=name, data_ui=name, class_="label", aria_describedby=described)}>{text}</p>'
    if cls == "QCheckBox":
        return (f'<label {attr(data_ui=name, class_="check")}><input '
                f'{attr(type="checkbox", id=name, aria_label=label, aria_describedby=described)}>'
                f' {text}</label>')
    if cls == "QPlainTextEdit":
        # Lines of text the visitor may edit, laid out only where they show
        # (page.js); a screen reader reads it as a text box.
        return (f'<div {attr(id=name, data_ui=name, class_="memo", role="textbox", aria_multiline="true", aria_label=label, aria_describedby=described, contenteditable="plaintext-only", spellcheck="false")}></div>')
    if cls == "QPushButton":
        return f'<button {attr(type="button", id=name, data_ui=name, aria_label=label, aria_describedby=described)}>{text}</button>'
    raise SystemExit(f"form.py: no page control for {cls} {name}")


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


def write(ui, template, wide_css, out):
    form, order = read_form(ui)
    descriptions, markup, css = [], [], []
    family, size, _ = font(form)
    geometry = rect(form)
    css.append(f'#{form.get("name")} {{ font-family: "{family}", "Liberation Sans", Arial, sans-serif; '
               f"font-size: {size}px; }}")
    wide = [f'#{form.get("name")} {{ position: relative; width: {geometry["width"]}px; '
            f'height: {geometry["height"]}px; }}',
            '.window [data-ui] { position: absolute; margin: 0; }']

    def visit(widget, depth):
        for child in in_tab_order(widget.findall("widget"), order):
            name = child.get("name")
            r = rect(child)
            box = f'left: {r["x"]}px; top: {r["y"]}px; height: {r["height"]}px;'
            if child.get("class") != "QLabel":  # a label sizes itself to its text
                box += f' width: {r["width"]}px;'
            wide.append(f'#{form.get("name")} [data-ui="{name}"] {{ {box} }}')
            f = font(child)
            if f:
                css.append(f'#{name} {{ font-family: "{f[0]}", sans-serif; font-size: {f[1]}px;'
                           f' font-weight: {"bold" if f[2] else "normal"}; }}')
            if child.get("class") == "QGroupBox":
                title = text_of(child, "title")
                label = text_of(child, "accessibleName") or None
                desc = text_of(child, "accessibleDescription")
                described = f"{name}-desc" if desc else None
                if desc:
                    descriptions.append(f'<span id="{described}" hidden>{html.escape(desc)}</span>')
                markup.append(f'<fieldset {attr(id=name, data_ui=name, class_="group", aria_label=None if title else label, aria_describedby=described)}>')
                if title:
                    markup.append(f"<legend>{html.escape(title)}</legend>")
                visit(child, depth + 1)
                markup.append("</fieldset>")
            else:
                markup.append(control(child, descriptions))

    visit(form, 0)
    page = (f'<div id="{form.get("name")}" class="window">\n' + "\n".join(markup) +
            "\n" + "\n".join(descriptions) + "\n</div>")
    out.mkdir(parents=True, exist_ok=True)
    text = template.read_text(encoding="utf-8")
    if text.count("<!--form-->") != 1:
        raise SystemExit("form.py: the template needs one <!--form-->")
    (out / "index.html").write_text(text.replace("<!--form-->", page), encoding="utf-8")
    minimum = geometry["width"] + 32  # the window and the page's margins
    (out / "layout.css").write_text(
        "/* Written by web/form.py from ui/Unit1.ui. */\n" + "\n".join(css) +
        f"\n@media (min-width: {minimum}px) {{\n" + "\n".join("  " + line for line in wide) +
        "\n" + wide_css.read_text(encoding="utf-8") + "}\n",
        encoding="utf-8")


if __name__ == "__main__":
    write(*(pathlib.Path(arg) for arg in sys.argv[1:5]))
