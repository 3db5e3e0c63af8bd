#pragma once

#include "NameOptions.h"
#include "RandomSource.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Names {

// The texts of the five count fields, exactly as typed.
struct CountTexts {
    std::string prefix;
    std::string river;
    std::string place;
    std::string suffix;
    std::string complement;

    bool operator==(const CountTexts&) const = default;
};

// The counts the window opens with; the command line's defaults too.
inline const CountTexts StartingCounts{
    .prefix = "3", .river = "1", .place = "1", .suffix = "1", .complement = "0"};

struct GenerationSettings {
    CountTexts counts;
    NameOptions options;
};

// The lines one press appends to the output box, the last one empty.
using GenerationResult = std::vector<std::string>;

// More words than this in one name would only freeze the output box. Set
// from measurement: the longest name at this size (all rude place words, with
// its rendering and letter count) is composed, appended and painted in about
// half of the 50 ms a press may take; 3000 words already take about 50 ms.
inline constexpr std::int64_t MaxWordCount = 2000;

// What a press over that limit says.
std::string WordLimitMessage();

// Draws one name. Counts are read in group order (prefix, river, place,
// suffix, complement), so a bad text names the first bad field in that
// order; a total above MaxWordCount is refused before anything is drawn.
GenerationResult ComposeName(const GenerationSettings& settings, RandomSource& random);

} // namespace Names
