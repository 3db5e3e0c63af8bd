// The one table of a stream's settings: each row's name, type, range,
// default and description (what karvelune_setting_next lists), and what it
// sets in a run of the generator. A new setting is a new row here; every
// face lists the table through karvelune.h and picks it up.
#pragma once

#include "karvelune.h"

#include "Run.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace Settings {

// A setting's value: its 64 bits (a signed one as its two's complement),
// and whether it was set.
struct Value {
    std::uint64_t bits = 0;
    bool set = false;
};

struct Row {
    // First, so that a pointer to it is a pointer to its row.
    karvelune_setting info;
    // Puts the value into a run's settings (the seed is not one of them).
    void (*apply)(const Value& value, Names::RunSettings& run);
};

using Table = std::span<const Row>;
using Values = std::vector<Value>;

// The rows in the order karvelune_setting_next gives them: made when the
// program is built, so that nothing that reads them allocates.
Table Rows();
// The row of that name, or nullptr.
const Row* Find(std::string_view name);
// The row of a pointer karvelune_setting_next or _by_name gave, or nullptr
// for one that is not the library's.
const Row* RowOf(const karvelune_setting* setting);
inline std::size_t IndexOf(const Row& row) {
    return static_cast<std::size_t>(&row - Rows().data());
}

// A setting's default, and every setting at its default.
Value DefaultOf(const Row& row);
Values Defaults();
// Whether `bits` is in the row's range.
bool InRange(const Row& row, std::uint64_t bits, bool negative);

// The run these values ask for, and their seed (none: a fresh one).
Names::RunSettings RunOf(const Values& values);
// The flags of the name these values give (nullptr: the defaults), which
// choose the records' fields too; allocates nothing.
Names::NameOptions OptionsOf(const Values* values);
std::optional<std::uint64_t> SeedOf(const Values& values);

} // namespace Settings
