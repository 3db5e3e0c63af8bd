/*
 * Holds the fixed table of settings and turns a vector of values into what a run needs. Values
 * carry no names: a value belongs to the row at the same index, so table order ties Defaults,
 * RunOf, OptionsOf and SeedOf together. Callers look a row up with Find or RowOf, check new bits
 * with InRange and store them at the row's index; RunOf then lets each row's apply write its value
 * into a fresh RunSettings. The seed goes round that path and is read by SeedOf.
 */
#include "SettingTable.h"

#include "NameDraw.h"

#include <algorithm>
#include <array>
#include <limits>

namespace Settings {

namespace {

using namespace Names;

constexpr std::int64_t IntLeast = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t IntMost = std::numeric_limits<std::int64_t>::max();
constexpr std::uint64_t UintMost = std::numeric_limits<std::uint64_t>::max();

// Undoes the cast that stored a signed value: bits of 18446744073709551615 read back as -1.
constexpr std::int64_t Signed(const Value& value) {
    return static_cast<std::int64_t>(value.bits);
}

// A group's count as the generator holds it: a count beyond 32 bits is over
// the word limit anyway, or leaves its group out, as the clamped one does.
constexpr std::int32_t GroupCount(const Value& value) {
    // Clamped before narrowing, since a bare cast would wrap: 4294967297 would become a plausible
    // count of 1, where the clamp gives 2147483647.
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(Signed(value), std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max()));
}

// The signed members stay 0 because InRange and DefaultOf read only the unsigned ones for this
// type.
constexpr karvelune_setting Uint(const char* name, unsigned flags, std::uint64_t fallback,
                                 const char* description) {
    return {.name = name,
            .type = KARVELUNE_TYPE_UINT,
            .flags = flags,
            .least = 0,
            .most = 0,
            .fallback = 0,
            .uleast = 0,
            .umost = UintMost,
            .ufallback = fallback,
            .description = description};
}

constexpr karvelune_setting Int(const char* name, unsigned flags, std::int64_t fallback,
                                const char* description) {
    return {.name = name,
            .type = KARVELUNE_TYPE_INT,
            .flags = flags,
            .least = IntLeast,
            .most = IntMost,
            .fallback = fallback,
            .uleast = 0,
            .umost = 0,
            .ufallback = 0,
            .description = description};
}

// Takes the signed path in InRange, where least and most let through only 0 and 1.
constexpr karvelune_setting Bool(const char* name, unsigned flags, const char* description) {
    return {.name = name,
            .type = KARVELUNE_TYPE_BOOL,
            .flags = flags,
            .least = 0,
            .most = 1,
            .fallback = 0,
            .uleast = 0,
            .umost = 0,
            .ufallback = 0,
            .description = description};
}

// A group's word count, by the group's name; its default is also the count
// the window's field starts with.
template <std::int32_t Counts::*Member>
constexpr Row Group(std::int32_t fallback, const char* description) {
    return {Int(GroupOf(Member).name.data(), KARVELUNE_SETTING_WORDS, fallback, description),
            [](const Value& value, RunSettings& run) {
                // Member is a template argument, so the lambda captures nothing and converts to
                // the plain function pointer that Row holds.
                run.recipe.counts.*Member = GroupCount(value);
            }};
}

// A flag of the name, by the option's name; `field` when it adds a field to
// the records.
template <bool NameOptions::*Member> constexpr Row Option(unsigned field, const char* description) {
    return {
        Bool(OptionOf(Member).name.data(), KARVELUNE_SETTING_NAME_FLAG | field, description),
        [](const Value& value, RunSettings& run) { run.recipe.options.*Member = value.bits != 0; }};
}

template <std::optional<std::uint64_t> RunSettings::*Member>
constexpr Row Bound(const char* name, const char* description) {
    return {Uint(name, KARVELUNE_SETTING_RUN | KARVELUNE_SETTING_OPTIONAL, 0, description),
            [](const Value& value, RunSettings& run) {
                // An unset bound leaves the optional empty. Without this test the fallback of 0
                // would become a real bound, and max_letters would ask for names of at most 0
                // letters.
                if (value.set)
                    run.*Member = value.bits;
            }};
}

// The table, made when the program is built: listing it, or reading a
// default, allocates nothing.
constexpr auto TableRows = std::to_array<Row>({
    {Uint("count", KARVELUNE_SETTING_RUN, RunSettings{}.count, "how many names"),
     [](const Value& value, RunSettings& run) { run.count = value.bits; }},
    {Uint("seed", KARVELUNE_SETTING_RUN | KARVELUNE_SETTING_OPTIONAL, 0,
          "the seed to draw from: the same seed gives the same names; without one, a "
          "fresh seed"),
     [](const Value&, RunSettings&) {}},
    Group<&Counts::prefix>(3, "prefix words in a name"),
    Group<&Counts::river>(1, "river words"),
    Group<&Counts::place>(1, "place words"),
    Group<&Counts::suffix>(1, "suffix words"),
    Group<&Counts::complement>(0, "French complements, a connector and a noun"),
    Option<&NameOptions::translate>(KARVELUNE_SETTING_FIELD,
                                    "add the word-by-word French rendering"),
    Option<&NameOptions::rude>(0, "place words from the rude list"),
    Option<&NameOptions::letters>(KARVELUNE_SETTING_FIELD,
                                  "add the letter count (its characters, spaces included)"),
    {Bool("unique", KARVELUNE_SETTING_RUN, "no name twice in the run"),
     [](const Value& value, RunSettings& run) { run.unique = value.bits != 0; }},
    Bound<&RunSettings::minLetters>("min_letters", "keep only names of at least N letters"),
    Bound<&RunSettings::maxLetters>("max_letters", "keep only names of at most N letters"),
});

} // namespace

// The span views a static array, so row pointers stay valid for the whole program and can be
// compared by address.
Table Rows() {
    return TableRows;
}

// Compares the text, exactly and with case, not the pointers.
const Row* Find(std::string_view name) {
    for (const Row& row : Rows()) {
        if (row.info.name == name)
            return &row;
    }
    return nullptr;
}

// Matches by address: a caller's copy of a setting is not found, even with the same name.
const Row* RowOf(const karvelune_setting* setting) {
    for (const Row& row : Rows()) {
        if (&row.info == setting)
            return &row;
    }
    return nullptr;
}

// Left unset, so that applying a default adds no letter bound and SeedOf reports no seed.
Value DefaultOf(const Row& row) {
    const karvelune_setting& info = row.info;
    return {.bits = info.type == KARVELUNE_TYPE_UINT ? info.ufallback
                                                     : static_cast<std::uint64_t>(info.fallback),
            .set = false};
}

Values Defaults() {
    Values values;
    values.reserve(TableRows.size());
    for (const Row& row : TableRows)
        values.push_back(DefaultOf(row));
    return values;
}

// The sign comes separately because the bits alone can't tell -1 from 18446744073709551615.
bool InRange(const Row& row, std::uint64_t bits, bool negative) {
    const karvelune_setting& info = row.info;
    if (info.type == KARVELUNE_TYPE_UINT)
        return !negative && bits >= info.uleast && bits <= info.umost;
    // Must precede the cast below: 9223372036854775808 would turn into the least int64_t and pass
    // as in range for an Int row.
    if (!negative && bits > static_cast<std::uint64_t>(IntMost))
        return false;
    const auto value = static_cast<std::int64_t>(bits);
    return value >= info.least && value <= info.most;
}

// Needs a value for every row, as Defaults makes them; a shorter vector would be read past its
// end.
RunSettings RunOf(const Values& values) {
    RunSettings run;
    for (const Row& row : Rows())
        row.apply(values[IndexOf(row)], run);
    return run;
}

// Only the flag rows are applied, and with no values each default is made on the spot rather than
// through the vector of Defaults.
Names::NameOptions OptionsOf(const Values* values) {
    RunSettings run;
    for (const Row& row : TableRows) {
        if ((row.info.flags & KARVELUNE_SETTING_NAME_FLAG) != 0)
            row.apply(values != nullptr ? (*values)[IndexOf(row)] : DefaultOf(row), run);
    }
    return run.recipe.options;
}

// A seed set to 0 is still a seed; only the set mark decides. Find's result is dereferenced
// unchecked, so the table must keep a row named "seed".
std::optional<std::uint64_t> SeedOf(const Values& values) {
    const Value& seed = values[IndexOf(*Find("seed"))];
    return seed.set ? std::optional(seed.bits) : std::nullopt;
}

} // namespace Settings
