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
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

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

// The words a name of these counts holds: a group of zero or fewer holds
// none.
inline std::uint64_t WordCount(const Counts& counts) {
    std::uint64_t words = 0;
    for (const GroupField& group : GroupOrder)
        words += static_cast<std::uint64_t>(std::max(counts.*group.count, 0));
    return words;
}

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

// A line's first character as the name shows it: only the ASCII letters a
// to z change, to A to Z.
constexpr char CapitalLetter(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// A word of a list with room after it, so that appending it copies a fixed
// 32 bytes (two vector moves) instead of calling a copy routine for a few
// bytes; the line's size then grows by the word's own size.
struct PaddedWord {
    static constexpr std::size_t Room = 32;
    std::array<char, Room> bytes{};
    std::uint8_t size = 0;
};

template <std::size_t N>
constexpr std::array<PaddedWord, N> Padded(const std::array<std::string_view, N>& list) {
    std::array<PaddedWord, N> words{};
    for (std::size_t i = 0; i < N; ++i) {
        if (list[i].size() > PaddedWord::Room)
            throw "a word longer than PaddedWord::Room"; // fails the constant evaluation
        std::copy(list[i].begin(), list[i].end(), words[i].bytes.begin());
        words[i].size = static_cast<std::uint8_t>(list[i].size());
    }
    return words;
}

// One line of a name: a buffer kept from one name to the next, so drawing
// many names allocates nothing once it has grown, with PaddedWord::Room
// bytes of room past its end.
class NameLine {
  public:
    std::string_view View() const { return {data_.get(), size_}; }
    operator std::string_view() const { return View(); }

    void Clear() { size_ = 0; }
    // Room for `bytes` more bytes of words. The room past the end is left
    // uninitialised: a long name's buffer is not cleared for nothing.
    void Reserve(std::size_t bytes) {
        const std::size_t needed = size_ + bytes + PaddedWord::Room;
        if (capacity_ >= needed)
            return;
        const std::size_t capacity = std::max(needed, 2 * capacity_);
        std::unique_ptr<char[]> data(new char[capacity]); // default-initialised: not cleared
        std::copy_n(data_.get(), size_, data.get());
        data_ = std::move(data);
        capacity_ = capacity;
    }
    // Needs Reserve'd room.
    void Append(const PaddedWord& word) {
        std::copy_n(word.bytes.data(), PaddedWord::Room, data_.get() + size_);
        size_ += word.size;
    }
    void Append(char c) { data_[size_++] = c; }
    void Assign(std::string_view text) {
        Clear();
        Reserve(text.size());
        std::copy_n(text.data(), text.size(), data_.get());
        size_ = text.size();
    }
    // Upper-cases the first character if it is an ASCII letter; an empty
    // line becomes the fallback.
    void CapitalizeFirst(std::string_view fallback) {
        if (size_ == 0)
            Assign(fallback);
        else
            data_[0] = CapitalLetter(data_[0]);
    }

  private:
    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0, capacity_ = 0;
};

// The two lines of one name.
struct NameLines {
    NameLine native;
    NameLine french;
};

namespace PaddedLists {
inline constexpr auto PrefixWords = Padded(WordLists::PrefixWords);
inline constexpr auto PrefixTranslations = Padded(WordLists::PrefixTranslations);
inline constexpr auto RiverWords = Padded(WordLists::RiverWords);
inline constexpr auto PlaceWords = Padded(WordLists::PlaceWords);
inline constexpr auto SuffixWords = Padded(WordLists::SuffixWords);
inline constexpr auto SuffixTranslations = Padded(WordLists::SuffixTranslations);
inline constexpr auto ConnectorWords = Padded(WordLists::ConnectorWords);
inline constexpr auto ComplementNouns = Padded(WordLists::ComplementNouns);
inline constexpr auto FourtzWords = Padded(WordLists::FourtzWords);
inline constexpr auto FourtzTranslations = Padded(WordLists::FourtzTranslations);
} // namespace PaddedLists

// The most bytes one word or complement adds to either line.
inline constexpr std::size_t MaxPieceBytes = [] {
    using namespace PaddedLists;
    std::size_t most = 0;
    const auto longest = [](const auto& list) {
        std::size_t size = 0;
        for (const PaddedWord& word : list)
            size = std::max<std::size_t>(size, word.size);
        return size;
    };
    for (const std::size_t word :
         {longest(PrefixWords), longest(PrefixTranslations), longest(RiverWords),
          longest(PlaceWords), longest(SuffixWords), longest(SuffixTranslations),
          longest(FourtzWords), longest(FourtzTranslations)})
        most = std::max(most, word + 1); // and the rendering's space
    return std::max(most, 2 + longest(ConnectorWords) + longest(ComplementNouns));
}();

// Draws one name into `lines` (cleared first) and finishes it: the first
// letter of each line capitalised, the fallback texts for an empty name.
template <class Random> void DrawName(const NameRecipe& recipe, Random& random, NameLines& lines) {
    using namespace PaddedLists;
    NameLine& native = lines.native;
    NameLine& french = lines.french;
    const Counts& counts = recipe.counts;
    native.Clear();
    french.Clear();
    const auto room = static_cast<std::size_t>(WordCount(counts)) * MaxPieceBytes;
    native.Reserve(room);
    if (recipe.french)
        french.Reserve(room);

    // Every word but a complement is followed by a space in the rendering.
    const auto addWord = [&](const PaddedWord& word, const PaddedWord& rendering) {
        native.Append(word);
        if (recipe.french) {
            french.Append(rendering);
            french.Append(' ');
        }
    };
    // A group of one draw a word: the word and its rendering at that index.
    // The list's size is part of its type, so the modulo stays a constant.
    const auto addWords = [&](std::int32_t count, const auto& list, const auto& renderings) {
        constexpr auto size =
            static_cast<std::uint32_t>(std::tuple_size_v<std::remove_cvref_t<decltype(list)>>);
        for (std::int32_t i = 0; i < count; ++i) {
            const auto w = random.Below(size);
            addWord(list[w], renderings[w]);
        }
    };
    addWords(counts.prefix, PrefixWords, PrefixTranslations);
    addWords(counts.river, RiverWords, RiverWords);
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
    addWords(counts.suffix, SuffixWords, SuffixTranslations);
    // A complement is the same piece on both lines, with no space after it.
    const auto addComplement = [](NameLine& line, const PaddedWord& connector,
                                  const PaddedWord& noun) {
        line.Append(' ');
        line.Append(connector);
        line.Append(' ');
        line.Append(noun);
    };
    for (std::int32_t i = 0; i < counts.complement; ++i) {
        const auto& connector = ConnectorWords[random.Below(ConnectorWords.size())];
        const auto& noun = ComplementNouns[random.Below(ComplementNouns.size())];
        addComplement(native, connector, noun);
        if (recipe.french)
            addComplement(french, connector, noun);
    }
    native.CapitalizeFirst(NameTexts::EmptyName);
    if (recipe.french)
        french.CapitalizeFirst(NameTexts::EmptyFrench);
}

// The letter count of a finished name: its characters, spaces included.
inline std::size_t LetterCount(const NameLines& lines) {
    return CharacterCount(lines.native.View());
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
    line(lines.native.View());
    if (shown.translate) {
        line(NameTexts::FrenchHeading);
        line(lines.french.View());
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
