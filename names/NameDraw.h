// The one definition of a name: the draw order, the groups and the texts of
// a press. The window (through ComposeName) and the command-line generator
// both draw through DrawName, so they make the same names from the same draws.
//
// DrawName is a template over the random source so that a concrete source is
// called directly: with the list sizes known at compile time, each choice's
// modulo becomes a multiplication. Any type with `std::uint32_t Below(n)`
// serves, RandomSource& included.
#pragma once

#include "Composer.h"
#include "Text.h"
#include "WordLists.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

namespace NameTexts {
using namespace std::string_view_literals;
inline constexpr auto EmptyName = "Ah du speck du denkcht du bich fillich drole hein ?"sv;
inline constexpr auto EmptyFrench =
    "Ainsi donc vous eussiez cru être spirituel, cher utilisateur ?"sv;
inline constexpr auto FrenchHeading = "Et comme on dit dans l'intérieur :"sv;
inline constexpr auto LetterHead = "S'gebt "sv;
inline constexpr auto LetterTail = " letter."sv;
} // namespace NameTexts

// The five counts, read from their texts.
struct Counts {
    std::int32_t prefix, river, place, suffix, complement;
};

// The groups in the order a name is drawn: the name of the group (the
// command line's option), its count text and its count.
struct GroupField {
    std::string_view name;
    std::string CountTexts::*text;
    std::int32_t Counts::*count;
};
inline constexpr std::array GroupOrder{
    GroupField{"prefix", &CountTexts::prefix, &Counts::prefix},
    GroupField{"river", &CountTexts::river, &Counts::river},
    GroupField{"place", &CountTexts::place, &Counts::place},
    GroupField{"suffix", &CountTexts::suffix, &Counts::suffix},
    GroupField{"complement", &CountTexts::complement, &Counts::complement},
};

// Reads the counts in group order, so a bad text names the first bad field
// in that order (EConvertError).
Counts ReadCounts(const CountTexts& texts);

// Throws Exception with the window's message when a name would hold more
// than MaxWordCount words.
void RefuseOversizedName(const Counts& counts);

// What to draw: the counts, and which lists and lines the name takes.
struct NameRecipe {
    Counts counts{};
    bool fourtz = false; // place words from the rude list
    bool french = true;  // build the rendering too (it draws nothing more)
};

// The two lines of one name. Their buffers are kept from one name to the
// next, so drawing many names allocates nothing once they have grown.
struct NameLines {
    std::string native;
    std::string french;
};

// Upper-cases the first character if it is an ASCII letter; an empty line
// becomes the fallback.
inline void CapitalizeFirstInPlace(std::string& line, std::string_view fallback) {
    if (line.empty())
        line = fallback;
    else if (line.front() >= 'a' && line.front() <= 'z')
        line.front() = static_cast<char>(line.front() - 'a' + 'A');
}

// Draws one name into `lines` (cleared first) and finishes it: the first
// letter of each line capitalised, the fallback texts for an empty name.
template <class Random> void DrawName(const NameRecipe& recipe, Random& random, NameLines& lines) {
    using namespace WordLists;
    std::string& native = lines.native;
    std::string& french = lines.french;
    native.clear();
    french.clear();
    // Every word but a complement is followed by a space in the rendering.
    const auto addWord = [&](std::string_view word, std::string_view rendering) {
        native += word;
        if (recipe.french) {
            french += rendering;
            french += ' ';
        }
    };
    const Counts& counts = recipe.counts;
    for (std::int32_t i = 0; i < counts.prefix; ++i) {
        const auto w = random.Below(PrefixWords.size());
        addWord(PrefixWords[w], PrefixTranslations[w]);
    }
    for (std::int32_t i = 0; i < counts.river; ++i) {
        const auto w = random.Below(RiverWords.size());
        addWord(RiverWords[w], RiverWords[w]);
    }
    for (std::int32_t i = 0; i < counts.place; ++i) {
        // Both draws are always made, so the option does not shift the draws
        // that follow.
        const auto plain = random.Below(PlaceWords.size());
        const auto rude = random.Below(FourtzWords.size());
        if (recipe.fourtz)
            addWord(FourtzWords[rude], FourtzTranslations[rude]);
        else
            addWord(PlaceWords[plain], PlaceWords[plain]);
    }
    for (std::int32_t i = 0; i < counts.suffix; ++i) {
        const auto w = random.Below(SuffixWords.size());
        addWord(SuffixWords[w], SuffixTranslations[w]);
    }
    for (std::int32_t i = 0; i < counts.complement; ++i) {
        const auto connector = random.Below(ConnectorWords.size());
        const auto noun = random.Below(ComplementNouns.size());
        for (std::string* line : {&native, &french}) {
            if (line == &french && !recipe.french)
                break;
            *line += ' ';
            *line += ConnectorWords[connector];
            *line += ' ';
            *line += ComplementNouns[noun];
        }
    }
    CapitalizeFirstInPlace(native, NameTexts::EmptyName);
    if (recipe.french)
        CapitalizeFirstInPlace(french, NameTexts::EmptyFrench);
}

// The letter count of a finished name: its characters, spaces included.
inline std::size_t LetterCount(const NameLines& lines) {
    return CharacterCount(lines.native);
}

// Which lines a press shows besides the name.
struct PressLines {
    bool translate = false;
    bool countLetters = false;
};

// Calls `line(std::string_view)` for each line one press appends to the
// output box, in order: the name, the heading and the rendering, the letter
// count, and the empty line that ends the press.
template <class LineSink>
void ForEachPressLine(const NameLines& lines, PressLines shown, LineSink&& line) {
    line(std::string_view(lines.native));
    if (shown.translate) {
        line(NameTexts::FrenchHeading);
        line(std::string_view(lines.french));
    }
    if (shown.countLetters) {
        constexpr std::size_t Room =
            NameTexts::LetterHead.size() + 20 + NameTexts::LetterTail.size();
        std::array<char, Room> text{};
        char* end =
            std::copy(NameTexts::LetterHead.begin(), NameTexts::LetterHead.end(), text.data());
        end = std::to_chars(end, text.data() + text.size(), LetterCount(lines)).ptr;
        end = std::copy(NameTexts::LetterTail.begin(), NameTexts::LetterTail.end(), end);
        line(std::string_view(text.data(), static_cast<std::size_t>(end - text.data())));
    }
    line(std::string_view());
}
