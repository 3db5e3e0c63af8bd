#!/usr/bin/env python3
"""Writes the Windows window's table of controls from the window's design,
read as the page's form is read (web/form.py): every control of
ui/Unit1.ui in the window's tab order, with its kind, its name, its group,
its rectangle in the window's client area at 96 dpi, its text, its font, and
the setting it sets (its "setting" in the form: a group's count for a field,
an option of a name for a check box).

    controls.py UNIT1_UI OUTPUT_HEADER

The Windows controls are all children of the window itself (a group box
there only draws its frame), so each rectangle is its group's offset plus
its own."""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "web"))
import form  # noqa: E402  (the page's reader of the design)

KINDS = {
    "QGroupBox": "Group",
    "QLineEdit": "Field",
    "QLabel": "Label",
    "QCheckBox": "Check",
    "QPlainTextEdit": "Memo",
    "QPushButton": "Button",
}


def wide(text):
    """A wide string literal of the text: ASCII as it is, every other
    character by its code (UTF-16, so a character above U+FFFF is two)."""
    out = []
    for char in text:
        if char in '\\"':
            out.append("\\" + char)
        elif " " <= char <= "~":
            out.append(char)
        else:
            out.append(f"\\u{ord(char):04x}" if ord(char) < 0x10000 else f"\\U{ord(char):08x}")
    return 'L"' + "".join(out) + '"'


def font_of(widget):
    """(family, points, bold) of the widget's own font, or None."""
    node = form.prop(widget, "font", "font")
    if node is None:
        return None
    return node.findtext("family"), int(node.findtext("pointsize")), node.findtext("bold") == "true"


def rows(design, order):
    """Each control as (widget, group's name, left, top), in tab order, depth first."""
    def visit(parent, group, left, top):
        for child in form.in_tab_order(parent.findall("widget"), order):
            r = form.rect(child)
            yield child, group, left + r["x"], top + r["y"]
            yield from visit(child, child.get("name"), left + r["x"], top + r["y"])
    yield from visit(design, "", 0, 0)


def write(ui, out):
    design, order = form.read_form(ui)
    fonts = [font_of(design)]
    size = form.rect(design)
    lines = []
    for widget, group, left, top in rows(design, order):
        cls, name = widget.get("class"), widget.get("name")
        if cls not in KINDS:
            raise SystemExit(f"controls.py: no Windows control for {cls} {name}")
        text = form.text_of(widget, "title" if cls == "QGroupBox" else "text")
        own = font_of(widget)
        if own is not None and own not in fonts:
            fonts.append(own)
        r = form.rect(widget)
        lines.append(f'    {{ControlKind::{KINDS[cls]}, "{name}", "{group}", '
                     f'{{{left}, {top}, {r["width"]}, {r["height"]}}}, {wide(text)}, '
                     f'{fonts.index(own) if own is not None else 0}, '
                     f'{"true" if name in order else "false"}, "{form.text_of(widget, "setting")}"}},')
    font_lines = [f"    {{{wide(family)}, {points}, {'true' if bold else 'false'}}},"
                  for family, points, bold in fonts]
    header = f"""// Written by win/controls.py from ui/Unit1.ui: do not edit.
#pragma once

#include "FormTable.h"

#include <array>

namespace Window::Design {{

inline constexpr wchar_t Title[] = {wide(form.text_of(design, "windowTitle"))};
inline constexpr int ClientWidth = {size["width"]};
inline constexpr int ClientHeight = {size["height"]};

// The window's own font first; then each font a control has of its own.
inline constexpr std::array<FontSpec, {len(fonts)}> Fonts{{{{
{chr(10).join(font_lines)}
}}}};

// In tab order: each group box, then its controls.
inline constexpr std::array<ControlSpec, {len(lines)}> Controls{{{{
{chr(10).join(lines)}
}}}};

}} // namespace Window::Design
"""
    out.parent.mkdir(parents=True, exist_ok=True)
    if not out.exists() or out.read_text(encoding="utf-8") != header:
        out.write_text(header, encoding="utf-8")


if __name__ == "__main__":
    write(pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2]))
