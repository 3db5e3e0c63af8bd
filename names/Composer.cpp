/*
 * Turns the typed counts and options into the lines of one press: the counts are read and limited
 * first, then the name is drawn and its lines copied out.
 */
#include "Composer.h"

#include "Exception.h"
#include "NameDraw.h"
#include "ReadCount.h"

namespace Names {

Counts ReadCounts(const CountTexts& texts) {
    Counts counts{};
    for (const GroupField& group : GroupOrder) {
        counts.*group.count = ReadCount(texts.*group.text);
    }
    return counts;
}

void RefuseOversizedName(const Counts& counts) {
    // Exactly 2000 words pass and 2001 throw; a negative count adds nothing to the sum.
    if (WordCount(counts) > static_cast<std::uint64_t>(MaxWordCount))
        throw Exception(WordLimitMessage());
}

std::string WordLimitMessage() {
    return "Hopla, doucement ! Pas plus de " + std::to_string(MaxWordCount) +
           " mol en tout, sinon le village il déborde de partout !";
}

GenerationResult ComposeName(const GenerationSettings& settings, RandomSource& random) {
    const NameRecipe recipe{.counts = ReadCounts(settings.counts), .options = settings.options};
    RefuseOversizedName(recipe.counts);
    random.Reseed();

    NameLines lines;
    DrawName(recipe, random, lines);
    GenerationResult result;
    result.reserve(5);
    // The letter count arrives as a view into a buffer local to ForEachPressLine, so each line is
    // copied into a string.
    ForEachPressLine(lines, settings.options,
                     [&](std::string_view line) { result.emplace_back(line); });
    return result;
}

} // namespace Names
