// What the window's table of controls (written from the design, at build
// time, into Unit1Controls.h) says of each control and font.
#pragma once

namespace Window {

// A control's kind, and with it its Windows class and styles (Unit1.cpp).
enum class ControlKind { Group, Field, Label, Check, Memo, Button };

// A rectangle in the window's client area at 96 dpi.
struct DesignRect {
    int left, top, width, height;
};

struct FontSpec {
    const wchar_t* family;
    int points;
    bool bold;
};

struct ControlSpec {
    ControlKind kind;
    const char* name;
    const char* group; // the group box it stands in, "" for the window's own
    DesignRect rect;
    const wchar_t* text;
    int font; // its place in Design::Fonts
    bool tabStop;
    const char* setting; // what a field or check box sets, "" for none
};

} // namespace Window
