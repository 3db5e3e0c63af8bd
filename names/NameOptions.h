// The options of a name: what each one changes. The drawing, the press lines
// and the records take a NameOptions; the window maps its check boxes to
// them (ui/), the C library its settings (lib/SettingTable.cpp).
#pragma once

#include <array>

namespace Names {

struct NameOptions {
    bool translate = false; // the word-by-word French rendering comes with the name
    bool rude = false;      // place words come from the rude list
    bool letters = false;   // the name's length in letters comes with it

    bool operator==(const NameOptions&) const = default;
};

// The options in their one order: the library's table lists them so, and a
// press of the page and of the fuzz target takes them as bits 0, 1 and 2.
inline constexpr std::array NameOptionOrder{&NameOptions::translate, &NameOptions::rude,
                                            &NameOptions::letters};

} // namespace Names
