// What one press of "Hopla !" does, for every window: the five count
// fields' texts read in the generator's group order, the word limit in the
// window's words, and the lines the press appends to the output box.
#pragma once

#include "NameDraw.h"
#include "NameOptions.h"
#include "RandomSource.h"
#include "SeededStream.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Form {

// What a window takes of the generator: its groups and options, by name,
// and its random sources (the system's, or one drawn from a seed).
using Names::Counts;
using Names::GroupField;
using Names::GroupOrder;
using Names::NameOption;
using Names::NameOptionFields;
using Names::NameOptions;
using Names::OptionNamed;
using Names::RandomSource;
using Names::SeededSource;
using Names::SystemRandomSource;

// The texts of the five count fields, exactly as typed.
struct CountTexts {
    std::string prefix;
    std::string river;
    std::string place;
    std::string suffix;
    std::string complement;

    bool operator==(const CountTexts&) const = default;
};

// Which text holds which of the generator's counts.
struct CountText {
    std::string CountTexts::*text;
    std::int32_t Names::Counts::*count;
};
inline constexpr std::array CountTextFields{
    CountText{&CountTexts::prefix, &Names::Counts::prefix},
    CountText{&CountTexts::river, &Names::Counts::river},
    CountText{&CountTexts::place, &Names::Counts::place},
    CountText{&CountTexts::suffix, &Names::Counts::suffix},
    CountText{&CountTexts::complement, &Names::Counts::complement},
};

// The text of the group of that name (the setting a field sets: "prefix",
// "river", ...), or nullptr for a name that is no group's.
std::string* TextOf(CountTexts& texts, std::string_view group);
const std::string* TextOf(const CountTexts& texts, std::string_view group);

// The texts the fields open with: the library's default counts, written in
// decimal.
const CountTexts& StartingCounts();

struct GenerationSettings {
    CountTexts counts;
    Names::NameOptions options;
};

// The lines one press appends to the output box, the last one empty.
using GenerationResult = std::vector<std::string>;

// What a press over the generator's word limit (Names::MaxWordCount) says.
std::string WordLimitMessage();

// Reads the counts in group order, so a bad text names the first bad field
// in that order (EConvertError).
Names::Counts ReadCounts(const CountTexts& texts);

// Throws Exception (Fault::TooLong) with WordLimitMessage when a name would
// hold more than MaxWordCount words.
void RefuseOversizedName(const Names::Counts& counts);

// Draws one name. Counts are read in group order (prefix, river, place,
// suffix, complement), so a bad text names the first bad field in that
// order; a total above MaxWordCount is refused before anything is drawn.
GenerationResult ComposeName(const GenerationSettings& settings, Names::RandomSource& random);

} // namespace Form
