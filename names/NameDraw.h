// The one definition of a name: the draw order, the groups and the texts of
// a press. The window (through ComposeName) and the command-line generator
// both draw through DrawName, so they make the same names from the same draws.
//
// DrawName is a template over the random source so that a concrete source is
// called directly: with the list sizes known at compile time, each choice's
// modulo becomes a multiplication. Any type with `std::uint32_t Below(n)`
// serves, RandomSource& included. The buffers the lines are drawn into, and
// the word lists laid out for them, are in NameLine.h.
#pragma once

#include "NameLine.h"
#include "NameOptions.h"
#include "Text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

namespace Names {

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

// The groups in the order a name is drawn: each one's name (the setting
// that gives its count), its count, and the draws each of its words takes (a
// place word draws from the plain and the rude list, a complement its
// connector and its noun).
struct GroupField {
    std::string_view name; // a literal
    std::int32_t Counts::*count;
    std::uint32_t draws;
};
inline constexpr std::array GroupOrder{
    GroupField{"prefix", &Counts::prefix, 1},         GroupField{"river", &Counts::river, 1},
    GroupField{"place", &Counts::place, 2},           GroupField{"suffix", &Counts::suffix, 1},
    GroupField{"complement", &Counts::complement, 2},
};

// The group of a count.
constexpr const GroupField& GroupOf(std::int32_t Counts::*count) {
    for (const GroupField& group : GroupOrder) {
        if (group.count == count)
            return group;
    }
    throw "no such group"; // not a constant: a compile-time use stops the build
}

// The draws one name of these counts takes, whatever its options.
inline std::uint64_t DrawCount(const Counts& counts) {
    std::uint64_t draws = 0;
    for (const GroupField& group : GroupOrder)
        draws += group.draws * static_cast<std::uint64_t>(std::max(counts.*group.count, 0));
    return draws;
}

// The words a name of these counts holds: a group of zero or fewer holds
// none. Every count is a group's: the sum is taken over the members
// themselves, where GCC would load each group's member from GroupOrder for
// every name drawn.
inline std::uint64_t WordCount(const Counts& counts) {
    static_assert(GroupOrder.size() == 5);
    const auto [prefix, river, place, suffix, complement] = counts;
    const auto words = [](std::int32_t count) {
        return static_cast<std::uint64_t>(std::max(count, 0));
    };
    return words(prefix) + words(river) + words(place) + words(suffix) + words(complement);
}

// More words than this in one name are refused. Set from measurement: the
// longest name at this size (all rude place words, with its rendering and
// letter count) is composed, appended to the window's output box and painted
// in about half of the 50 ms a press may take; 3000 words already take about
// 50 ms.
inline constexpr std::int64_t MaxWordCount = 2000;

inline bool OverWordLimit(const Counts& counts) {
    return WordCount(counts) > static_cast<std::uint64_t>(MaxWordCount);
}

// What to draw: the counts, and the options (which list the place words
// come from; the rendering is built only when it is shown, and draws nothing
// more).
struct NameRecipe {
    Counts counts{};
    NameOptions options{};
};

namespace DrawDetail {

// A source's draws as a name takes them.
template <class Random> struct Forward {
    Random& random;
    std::uint32_t Below(std::uint32_t n) { return random.Below(n); }
};

// The draws of one name: through the source's Cursor where it has one
// (SeededStream), a local of the drawing itself.
template <class Random> auto DrawsOf(Random& random) {
    if constexpr (requires { typename Random::Cursor; })
        return typename Random::Cursor(random);
    else
        return Forward<Random>{random};
}

// The words of one name, drawn and appended to the tails of its lines (the
// rendering's only when Translate): the one order of a name's draws. Always
// inlined, so that the tails and the draws' place stay in registers.
template <bool Translate, class Draws>
[[gnu::always_inline]] inline void AppendWords(const Counts& counts, bool rude, Draws& random,
                                               NameLine::Tail& nameTail,
                                               NameLine::Tail& frenchTail) {
    using namespace PaddedLists;
    // A list's word at an index, copied as its list's words are.
    const auto append = [](NameLine::Tail & line, const auto& list, std::uint32_t w)
        __attribute__((always_inline)) {
        line.Append<std::remove_cvref_t<decltype(list)>::CopyBytes>(list[w]);
    };
    // Every word but a complement is followed by a space in the rendering.
    const auto addWord = [&](const auto& list, const auto& renderings, std::uint32_t w)
        __attribute__((always_inline)) {
        append(nameTail, list, w);
        if constexpr (Translate) {
            append(frenchTail, renderings, w);
            frenchTail.Append(' ');
        }
    };
    // A group of one draw a word: the word and its rendering at that index.
    // The list's size is part of its type, so the modulo stays a constant.
    const auto addWords = [&](std::int32_t count, const auto& list, const auto& renderings)
        __attribute__((always_inline)) {
        constexpr auto size = static_cast<std::uint32_t>(std::remove_cvref_t<decltype(list)>::Size);
        for (std::int32_t left = count; left > 0; --left)
            addWord(list, renderings, random.Below(size));
    };
    addWords(counts.prefix, PrefixWords, PrefixTranslations);
    addWords(counts.river, RiverWords, RiverWords);
    for (std::int32_t left = counts.place; left > 0; --left) {
        // Both draws are always made, so the option does not shift the draws
        // that follow.
        const auto plain = random.Below(PlaceWords.size());
        const auto rudeWord = random.Below(FourtzWords.size());
        if (rude)
            addWord(FourtzWords, FourtzTranslations, rudeWord);
        else
            addWord(PlaceWords, PlaceWords, plain);
    }
    addWords(counts.suffix, SuffixWords, SuffixTranslations);
    // A complement is the same piece on both lines, with no space after it.
    const auto addComplement = [&](NameLine::Tail & line, std::uint32_t connector,
                                   std::uint32_t noun) __attribute__((always_inline)) {
        line.Append(' ');
        append(line, ConnectorWords, connector);
        line.Append(' ');
        append(line, ComplementNouns, noun);
    };
    for (std::int32_t left = counts.complement; left > 0; --left) {
        const auto connector = random.Below(ConnectorWords.size());
        const auto noun = random.Below(ComplementNouns.size());
        addComplement(nameTail, connector, noun);
        if constexpr (Translate)
            addComplement(frenchTail, connector, noun);
    }
}

// DrawName with the rendering built or not, and the letters counted or not:
// choices made once a name, not once a word.
template <bool Translate, bool CountLetters, class Source>
void Draw(const NameRecipe& recipe, Source& source, NameLines& lines) {
    auto random = DrawsOf(source);
    NameLine& name = lines.name;
    NameLine& french = lines.french;
    const Counts& counts = recipe.counts;
    name.Clear();
    french.Clear();
    const auto room = static_cast<std::size_t>(WordCount(counts)) * MaxPieceBytes;
    name.Reserve(room);
    if constexpr (Translate)
        french.Reserve(room);
    NameLine::Tail nameTail = name.Open(), frenchTail = french.Open();
    AppendWords<Translate>(counts, recipe.options.rude, random, nameTail, frenchTail);
    name.Close(nameTail, CountLetters);
    name.CapitalizeFirst(NameTexts::EmptyName);
    if constexpr (Translate) {
        french.Close(frenchTail, CountLetters);
        french.CapitalizeFirst(NameTexts::EmptyFrench);
    }
}

} // namespace DrawDetail

// Draws one name into `lines` (cleared first) and finishes it: the first
// letter of each line capitalised, the fallback texts for an empty name.
// With `countLetters` false, its letters are not counted as it is drawn
// (LetterCount then counts them over its bytes): for a run that neither shows
// nor filters them.
template <class Random>
void DrawName(const NameRecipe& recipe, Random& random, NameLines& lines,
              bool countLetters = true) {
    const auto draw = [&]<bool Translate>() {
        if (countLetters)
            DrawDetail::Draw<Translate, true>(recipe, random, lines);
        else
            DrawDetail::Draw<Translate, false>(recipe, random, lines);
    };
    if (recipe.options.translate)
        draw.template operator()<true>();
    else
        draw.template operator()<false>();
}

// A name's text drawn straight where it is written, for a run that writes
// the name alone: no line is cleared, reserved or copied for it. What every
// name of the run shares is set once: the counts, the option, the room.
// Only for counts that give every name a word, since an empty name's
// fallback text is a line's (DrawName); the draws are DrawName's, so it
// draws the same names.
struct InPlaceDraw {
    Counts counts;
    bool rude;
    // The most bytes drawing one name may change at its start: its words,
    // and the room past the last one that a word's copy writes.
    std::size_t room;
    // The draws one name takes.
    std::size_t draws;

    // None when the recipe's names may be empty.
    static std::optional<InPlaceDraw> Of(const NameRecipe& recipe) {
        const std::uint64_t words = WordCount(recipe.counts);
        if (words == 0 || words > static_cast<std::uint64_t>(MaxWordCount))
            return std::nullopt;
        return InPlaceDraw{.counts = recipe.counts,
                           .rude = recipe.options.rude,
                           .room =
                               static_cast<std::size_t>(words) * MaxPieceBytes + PaddedWord::Room,
                           .draws = static_cast<std::size_t>(DrawCount(recipe.counts))};
    }

    // Draws one name at `at`, its first letter capitalised; returns its end.
    // `Rude` is the option's value, a constant of the loop over the names.
    // Inlined into that loop, which keeps the draws' place.
    template <bool Rude, class Draws>
    [[gnu::always_inline]] inline char* Draw(Draws& random, char* at) const {
        NameLine::Tail name(at), noRendering(nullptr);
        DrawDetail::AppendWords<false>(counts, Rude, random, name, noRendering);
        *at = CapitalLetter(*at);
        return name.End();
    }
};

// The letter count of a finished name: its characters, spaces included.
inline std::size_t LetterCount(const NameLines& lines) {
    return lines.name.Letters();
}

// A drawn name's fields, as the press lines and the records read them.
inline PaddedText NameOf(const NameLines& lines) {
    return lines.name.Padded();
}
inline PaddedText FrenchOf(const NameLines& lines) {
    return lines.french.Padded();
}
inline std::size_t LettersOf(const NameLines& lines) {
    return LetterCount(lines);
}

// Calls `line(text)` for each line one press appends to the
// output box, in order: the name, the heading and the rendering, the letter
// count, and the empty line that ends the press; a text is a std::string_view,
// or a PaddedText for the name's lines. `name` is a NameLines, or
// any name that NameOf, FrenchOf and LettersOf read.
template <class Name, class LineSink>
constexpr void ForEachPressLine(const Name& name, NameOptions shown, LineSink&& line) {
    line(NameOf(name));
    if (shown.translate) {
        line(NameTexts::FrenchHeading);
        line(FrenchOf(name));
    }
    if (shown.letters) {
        constexpr std::size_t Room =
            NameTexts::LetterHead.size() + 20 + NameTexts::LetterTail.size();
        std::array<char, Room> text{};
        char* end =
            std::copy(NameTexts::LetterHead.begin(), NameTexts::LetterHead.end(), text.data());
        end = std::to_chars(end, text.data() + text.size(), LettersOf(name)).ptr;
        end = std::copy(NameTexts::LetterTail.begin(), NameTexts::LetterTail.end(), end);
        line(std::string_view(text.data(), static_cast<std::size_t>(end - text.data())));
    }
    line(std::string_view());
}

} // namespace Names
