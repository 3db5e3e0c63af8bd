// The buffers a name is drawn into: the word lists laid out so that a word
// is appended with one fixed-size copy, and a line that keeps its memory from
// one name to the next. DrawName (NameDraw.h) is their one writer.
#pragma once

#include "Text.h"
#include "WordLists.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace Names {

// A line's first character as the name shows it: only the ASCII letters a
// to z change, to A to Z.
constexpr char CapitalLetter(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// A word of a list with room after it, so that appending it copies a fixed
// 32 bytes (two vector moves) instead of calling a copy routine for a few
// bytes; the line's size then grows by the word's own size. A list's words
// are 64 bytes apart, so that a drawn index finds its word by one shift.
struct alignas(64) PaddedWord {
    static constexpr std::size_t Room = WordLists::WordRoom;
    std::array<char, Room> bytes{};
    std::uint8_t size = 0;
    std::uint8_t letters = 0; // its characters
};

// A list's words, each a PaddedWord, and the bytes a copy of any of them
// takes: the fewest of 8, 16 and PaddedWord::Room that hold its longest
// word, so that a list of short words is appended one 8-byte move a word.
template <std::size_t N, std::size_t Copy> struct PaddedList : std::array<PaddedWord, N> {
    static constexpr std::size_t Size = N;
    static constexpr std::size_t CopyBytes = Copy;
};

template <const auto& List> constexpr auto Padded() {
    constexpr std::size_t N = List.size();
    constexpr std::size_t longest = [] {
        std::size_t most = 0;
        for (const std::string_view word : List)
            most = std::max(most, word.size());
        return most;
    }();
    constexpr std::size_t copy = longest <= 8 ? 8 : longest <= 16 ? 16 : PaddedWord::Room;
    PaddedList<N, copy> words{};
    for (std::size_t i = 0; i < N; ++i) { // every word fits: WordLists checks it
        std::copy(List[i].begin(), List[i].end(), words[i].bytes.begin());
        words[i].size = static_cast<std::uint8_t>(List[i].size());
        words[i].letters = static_cast<std::uint8_t>(CharacterCount(List[i]));
    }
    return words;
}

// A line's text that may be read PaddedWord::Room bytes past its end (the
// line's room, not part of the text), so that an output may copy it a fixed
// block at a time; `padded` is false where there is no such room (a line
// never drawn). `words`: the text is the lists' words alone, joined by
// spaces (the first letter perhaps capitalised), no fallback text. Anything
// that takes a std::string_view takes it as its text.
struct PaddedText : std::string_view {
    bool padded = false;
    bool words = false;
};

// One line of a name: a buffer kept from one name to the next, so drawing
// many names allocates nothing once it has grown, with PaddedWord::Room
// bytes of room past its end. It counts its characters as they are added,
// so a name's letter count costs no pass over its bytes.
class NameLine {
  public:
    std::string_view View() const { return {data_.get(), size_}; }
    operator std::string_view() const { return View(); }

    // Every line that holds memory has PaddedWord::Room bytes of it past
    // its end.
    PaddedText Padded() const { return {View(), data_ != nullptr, words_}; }

    // Its characters (CharacterCount of View): counted as it was drawn, or
    // counted now when its drawing left them out.
    std::size_t Letters() const { return counted_ ? letters_ : CharacterCount(View()); }

    void Clear() {
        size_ = 0;
        letters_ = 0;
        counted_ = true;
        words_ = true;
    }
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
    // The line's end, where a name's words are appended one after another:
    // its place and its count are the writer's own, so that storing a word's
    // bytes (which may alias anything) does not make the compiler store and
    // load the line's size again for every word. Needs Reserve'd room for
    // all it appends; Close() hands them to the line.
    class Tail {
      public:
        // Appends at `at`: a line's end (Open), or any memory with room for
        // all it appends and PaddedWord::Room bytes past it.
        explicit Tail(char* at) : at_(at) {}
        // Where the next byte goes.
        char* End() const { return at_; }

        // A word of a list whose words all fit in its first `Bytes` bytes.
        template <std::size_t Bytes = PaddedWord::Room> void Append(const PaddedWord& word) {
            static_assert(Bytes <= PaddedWord::Room);
            std::copy_n(word.bytes.data(), Bytes, at_);
            at_ += word.size;
            letters_ += word.letters;
        }
        // An ASCII character: a space between words, which csv and JSON
        // write as it is (PaddedText::words rests on it).
        void Append(char c) {
            *at_++ = c;
            ++letters_;
        }

      private:
        friend class NameLine;
        char* at_;
        std::size_t letters_ = 0;
    };
    Tail Open() { return Tail(data_.get() + size_); }
    // With `countLetters` false (a constant where it is inlined), the tail's
    // count is never read, and the compiler leaves out its additions.
    void Close(const Tail& tail, bool countLetters) {
        size_ = static_cast<std::size_t>(tail.at_ - data_.get());
        if (countLetters)
            letters_ += tail.letters_;
        else
            counted_ = false;
    }
    void Assign(std::string_view text) {
        Clear();
        Reserve(text.size());
        std::copy_n(text.data(), text.size(), data_.get());
        size_ = text.size();
        letters_ = CharacterCount(text);
        words_ = false;
    }
    // The line followed by a NUL byte (written in the room past its end),
    // for a C caller; valid until the line next changes.
    const char* CString() {
        Reserve(0);
        data_[size_] = '\0';
        return data_.get();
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
    std::size_t size_ = 0, capacity_ = 0, letters_ = 0;
    bool counted_ = true; // letters_ holds the count
    bool words_ = true;   // appended by a Tail alone (words and spaces)
};

// The two lines of one name.
struct NameLines {
    NameLine name;
    NameLine french;
};

namespace PaddedLists {
inline constexpr auto PrefixWords = Padded<WordLists::PrefixWords>();
inline constexpr auto PrefixTranslations = Padded<WordLists::PrefixTranslations>();
inline constexpr auto RiverWords = Padded<WordLists::RiverWords>();
inline constexpr auto PlaceWords = Padded<WordLists::PlaceWords>();
inline constexpr auto SuffixWords = Padded<WordLists::SuffixWords>();
inline constexpr auto SuffixTranslations = Padded<WordLists::SuffixTranslations>();
inline constexpr auto ConnectorWords = Padded<WordLists::ConnectorWords>();
inline constexpr auto ComplementNouns = Padded<WordLists::ComplementNouns>();
inline constexpr auto FourtzWords = Padded<WordLists::FourtzWords>();
inline constexpr auto FourtzTranslations = Padded<WordLists::FourtzTranslations>();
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

} // namespace Names
