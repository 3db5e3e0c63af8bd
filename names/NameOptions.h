// The options of a name, described once: what each one changes, and the
// check box of the window's form that sets it. The drawing, the press lines,
// the command line's writers and flags and the window's handler all take a
// NameOptions; adding an option is an entry here, its check box in
// ui/Unit1.ui, its flag in karvelune-names' option table (cli/Options.cpp),
// and what it truly does, in the drawing or the lines.
#pragma once

#include <array>
#include <string_view>

namespace Names {

struct NameOptions {
    bool translate = false;    // the word-by-word French rendering comes with the name
    bool fourtz = false;       // place words come from the rude list
    bool countLetters = false; // the name's length in letters comes with it

    bool operator==(const NameOptions&) const = default;
};

// One option: its member and the object name of its check box in the form.
struct NameOptionField {
    bool NameOptions::*flag;
    std::string_view checkBox;
};
inline constexpr std::array NameOptionFields{
    NameOptionField{&NameOptions::translate, "cbTraduire"},
    NameOptionField{&NameOptions::fourtz, "cbFourtz"},
    NameOptionField{&NameOptions::countLetters, "cbCompter"},
};

} // namespace Names
