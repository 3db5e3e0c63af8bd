// The options of a name, described once: what each one changes, and the
// check box of the window's form that sets it. The drawing, the press lines,
// the command line's writers and flags and the window's handler all take a
// NameOptions; adding an option is an entry here (its check box and its
// flag), its check box in ui/Unit1.ui, and what it truly does, in the
// drawing or the lines. karvelune-names' option table and the web page take
// the flags from here.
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

// One option: its member, the object name of its check box in the form, and
// its flag (the command line's long and short option, and the web page's key
// in a shared address) with the flag's help line.
struct NameOptionField {
    bool NameOptions::*flag;
    std::string_view checkBox;
    std::string_view name;
    std::string_view letter;
    std::string_view help;
};
inline constexpr std::array NameOptionFields{
    NameOptionField{&NameOptions::translate, "cbTraduire", "translate", "t",
                    "add the word-by-word French rendering"},
    NameOptionField{&NameOptions::fourtz, "cbFourtz", "rude", "r",
                    "place words from the rude list"},
    NameOptionField{&NameOptions::countLetters, "cbCompter", "letters", "l",
                    "add the letter count"},
};

} // namespace Names
