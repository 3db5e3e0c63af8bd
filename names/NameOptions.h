// The options of a name: what each one changes. The drawing, the press lines
// and the records take a NameOptions; the windows set them by the names of
// their check boxes' settings, the C library by its settings'
// (lib/SettingTable.cpp).
#pragma once

#include <array>
#include <string_view>

namespace Names {

struct NameOptions {
    bool translate = false; // the word-by-word French rendering comes with the name
    bool rude = false;      // place words come from the rude list
    bool letters = false;   // the name's length in letters comes with it

    bool operator==(const NameOptions&) const = default;
};

// Each option by its name, the name of the setting that sets it.
struct NameOption {
    std::string_view name; // a literal
    bool NameOptions::*flag;
};
inline constexpr std::array NameOptionFields{
    NameOption{"translate", &NameOptions::translate},
    NameOption{"rude", &NameOptions::rude},
    NameOption{"letters", &NameOptions::letters},
};

// The option of that name, or nullptr.
constexpr bool NameOptions::*OptionNamed(std::string_view name) {
    for (const NameOption& option : NameOptionFields) {
        if (option.name == name)
            return option.flag;
    }
    return nullptr;
}

// The option of a flag.
constexpr const NameOption& OptionOf(bool NameOptions::*flag) {
    for (const NameOption& option : NameOptionFields) {
        if (option.flag == flag)
            return option;
    }
    throw "no such option"; // not a constant: a compile-time use stops the build
}

} // namespace Names
