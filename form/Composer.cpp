/*
 * Turns the typed texts of the count fields into one press's output lines. ComposeName reads the
 * counts, checks their total, reseeds the random source, draws, and copies the lines out. Texts
 * are matched to counts through two tables, GroupOrder for names and sequence and CountTextFields
 * for members, so both must cover the same groups.
 */
#include "Composer.h"

#include "Exception.h"
#include "ReadCount.h"

#include "karvelune.h"

namespace Form {

using namespace Names;

namespace {

// The text of a group's count.
std::string CountTexts::*TextFor(std::int32_t Counts::*count) {
    for (const CountText& field : CountTextFields) {
        if (field.count == count)
            return field.text;
    }
    // StartingCounts and ReadCounts use the result unchecked, so a count in GroupOrder without an
    // entry in CountTextFields would make them go through a null member pointer.
    return nullptr;
}

// The text of the group of that name, or nullptr.
std::string CountTexts::*TextNamed(std::string_view group) {
    for (const GroupField& field : GroupOrder) {
        if (field.name == group)
            return TextFor(field.count);
    }
    return nullptr;
}

} // namespace

std::string* TextOf(CountTexts& texts, std::string_view group) {
    const auto member = TextNamed(group);
    return member == nullptr ? nullptr : &(texts.*member);
}

const std::string* TextOf(const CountTexts& texts, std::string_view group) {
    const auto member = TextNamed(group);
    return member == nullptr ? nullptr : &(texts.*member);
}

const CountTexts& StartingCounts() {
    static const CountTexts texts = [] {
        CountTexts written;
        // The name goes to the library as a C string and the answer is dereferenced, so each group
        // name must be NUL-terminated and a known setting.
        for (const GroupField& group : GroupOrder)
            written.*TextFor(group.count) =
                std::to_string(karvelune_setting_by_name(group.name.data())->fallback);
        return written;
    }();
    return texts;
}

Counts ReadCounts(const CountTexts& texts) {
    Counts counts{};
    for (const GroupField& group : GroupOrder)
        counts.*group.count = ReadCount(texts.*TextFor(group.count));
    return counts;
}

void RefuseOversizedName(const Counts& counts) {
    if (OverWordLimit(counts))
        throw Exception(Fault::TooLong, {}, WordLimitMessage());
}

std::string WordLimitMessage() {
    return "Hopla, doucement ! Pas plus de " + std::to_string(MaxWordCount) +
           " mol en tout, sinon le village il déborde de partout !";
}

GenerationResult ComposeName(const GenerationSettings& settings, RandomSource& random) {
    const NameRecipe recipe{.counts = ReadCounts(settings.counts), .options = settings.options};
    RefuseOversizedName(recipe.counts);
    // Reseeding comes after both checks, so a refused press leaves the random source as it was.
    random.Reseed();

    NameLines lines;
    DrawName(recipe, random, lines);
    GenerationResult result;
    result.reserve(5);
    ForEachPressLine(lines, settings.options,
                     [&](std::string_view line) { result.emplace_back(line); });
    return result;
}

} // namespace Form
