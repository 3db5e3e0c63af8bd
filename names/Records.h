// The output formats: how one name is written as a record of each. Every
// record holds the name, then the rendering (the French line without its
// heading, trailing space kept) when asked, then the letter count when
// asked. karvelune-names writes its records into its buffer, the C library
// into its caller's: the writers take any output with Append(std::string_view)
// and Append(char), and any name that NameOf, FrenchOf and LettersOf read (a
// drawn NameLines, or NameFields).
#pragma once

#include "NameDraw.h"
#include "NameOptions.h"
#include "Text.h"
#include "WordLists.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

namespace Names {

// A name given by its texts and letter count, as the C library hands them.
struct NameFields {
    std::string_view name, french;
    std::size_t letters = 0;
};
inline std::string_view NameOf(const NameFields& name) {
    return name.name;
}
inline std::string_view FrenchOf(const NameFields& name) {
    return name.french;
}
inline std::size_t LettersOf(const NameFields& name) {
    return name.letters;
}

// The fields are the name options' lines: `translate` adds the rendering,
// `letters` the letter count; `rude` changes no field.

// csv (RFC 4180): a field is quoted, its quotes doubled, only when it holds
// a quote, a comma, a CR or an LF.
template <class Out> constexpr void AppendCsvField(Out& out, std::string_view field) {
    if (PlainRun<0, '"', ',', '\r', '\n'>(field) == field.size()) {
        out.Append(field);
        return;
    }
    out.Append('"');
    for (std::size_t quote; (quote = field.find('"')) != std::string_view::npos;) {
        out.Append(field.substr(0, quote + 1));
        out.Append('"');
        field.remove_prefix(quote + 1);
    }
    out.Append(field);
    out.Append('"');
}

// jsonl: strings escape the quote, the backslash and the control characters
// (\u00XX); every other byte, UTF-8 included, passes through.
template <class Out> constexpr void AppendJsonString(Out& out, std::string_view text) {
    out.Append('"');
    const auto plainRun = [](std::string_view rest) { return PlainRun<0x20, '"', '\\'>(rest); };
    std::size_t plain = 0; // bytes before `i` not yet appended
    for (std::size_t i = plainRun(text); i < text.size(); i += 1 + plainRun(text.substr(i + 1))) {
        const auto byte = static_cast<unsigned char>(text[i]); // one to escape
        out.Append(text.substr(plain, i - plain));
        plain = i + 1;
        if (byte == '"' || byte == '\\') {
            out.Append('\\');
            out.Append(static_cast<char>(byte));
        } else {
            constexpr std::string_view Hex = "0123456789abcdef";
            const std::array<char, 6> escape{'\\', 'u', '0', '0', Hex[byte >> 4], Hex[byte & 0xF]};
            out.Append(std::string_view(escape.data(), escape.size()));
        }
    }
    out.Append(text.substr(plain));
    out.Append('"');
}

namespace RecordDetail {

// Whether every word of every list passes `plain` as it stands: then so
// does a line of them joined by spaces (PaddedText::words), and its field
// needs no look for a byte to quote or escape.
template <class Plain> constexpr bool EveryWord(Plain plain) {
    bool every = plain(" ");
    WordLists::ForEveryList(
        [&](const auto& list) { every = every && std::all_of(list.begin(), list.end(), plain); });
    return every;
}
inline constexpr bool WordsPlainInCsv = EveryWord(
    [](std::string_view word) { return PlainRun<0, '"', ',', '\r', '\n'>(word) == word.size(); });
inline constexpr bool WordsPlainInJson =
    EveryWord([](std::string_view word) { return PlainRun<0x20, '"', '\\'>(word) == word.size(); });

// Whether `text` is a line of words that needs no look in a format whose
// words are all plain.
template <bool WordsPlain, class Text> constexpr bool KnownPlain(const Text& text) {
    if constexpr (WordsPlain && std::is_same_v<Text, PaddedText>)
        return text.words;
    else
        return false;
}

template <class Out> constexpr void AppendNumber(Out& out, std::size_t number) {
    std::array<char, 24> digits{};
    const char* end = std::to_chars(digits.data(), digits.data() + digits.size(), number).ptr;
    out.Append(std::string_view(digits.data(), static_cast<std::size_t>(end - digits.data())));
}

// How a format spells a record: what stands before each field and after the
// last; the format's writer appends a text field.
struct RecordSyntax {
    std::string_view beforeName, beforeFrench, beforeLetters, end;
};

// A record's fields in their order: the name, then the rendering and the
// letter count when asked.
template <class Out, class Name, class AppendText>
constexpr void WriteFields(Out& out, const Name& name, NameOptions fields,
                           const RecordSyntax& syntax, AppendText appendText) {
    out.Append(syntax.beforeName);
    appendText(out, NameOf(name));
    if (fields.translate) {
        out.Append(syntax.beforeFrench);
        appendText(out, FrenchOf(name));
    }
    if (fields.letters) {
        out.Append(syntax.beforeLetters);
        AppendNumber(out, LettersOf(name));
    }
    out.Append(syntax.end);
}

} // namespace RecordDetail

// The output formats, each an entry of its own: the name karvelune-names'
// --format and the C library take, the summary --help gives, and its
// writers: Record, the record of one name, and Header, what comes before
// the first name, for the formats that have one. A writer takes any output
// with Append(std::string_view) and Append(char).

// text: the lines of one press of the window, each ended by a newline.
struct TextFormat {
    static constexpr std::string_view name = "text";
    static constexpr std::string_view summary = "the lines the window shows for a name";
    template <class Out, class Name>
    static constexpr void Record(Out& out, const Name& named, NameOptions fields) {
        // The name's lines as PaddedText, which an output may copy faster.
        ForEachPressLine(named, fields, [&](const auto& line) {
            out.Append(line);
            out.Append('\n');
        });
    }
};

// list: the name and a newline.
struct ListFormat {
    static constexpr std::string_view name = "list";
    static constexpr std::string_view summary = "one name a line";
    template <class Out, class Name>
    static constexpr void Record(Out& out, const Name& named, NameOptions) {
        out.Append(NameOf(named)); // a PaddedText for a drawn name
        out.Append('\n');
    }
};

// csv: a header row, then a row a name, CRLF line ends.
struct CsvFormat {
    static constexpr std::string_view name = "csv";
    static constexpr std::string_view summary = "with a header row";
    template <class Out> static void Header(Out& out, NameOptions fields) {
        out.Append("name");
        if (fields.translate)
            out.Append(",french");
        if (fields.letters)
            out.Append(",letters");
        out.Append("\r\n");
    }
    template <class Out, class Name>
    static constexpr void Record(Out& out, const Name& named, NameOptions fields) {
        RecordDetail::WriteFields(
            out, named, fields,
            {.beforeName = "", .beforeFrench = ",", .beforeLetters = ",", .end = "\r\n"},
            [](Out& to, const auto& text) {
                if (RecordDetail::KnownPlain<RecordDetail::WordsPlainInCsv>(text))
                    to.Append(text);
                else
                    AppendCsvField(to, text);
            });
    }
};

// jsonl: one object a line, {"name":"...","french":"...","letters":30}.
struct JsonLinesFormat {
    static constexpr std::string_view name = "jsonl";
    static constexpr std::string_view summary = "one JSON object a line";
    template <class Out, class Name>
    static constexpr void Record(Out& out, const Name& named, NameOptions fields) {
        RecordDetail::WriteFields(
            out, named, fields,
            {.beforeName = "{\"name\":",
             .beforeFrench = ",\"french\":",
             .beforeLetters = ",\"letters\":",
             .end = "}\n"},
            [](Out& to, const auto& text) {
                if (RecordDetail::KnownPlain<RecordDetail::WordsPlainInJson>(text)) {
                    to.Append('"');
                    to.Append(text);
                    to.Append('"');
                } else {
                    AppendJsonString(to, text);
                }
            });
    }
};

// The formats, the default first. Parsing, --help, its "not one of"
// message, the manual page's FORMATS, the completions, the runs and the C
// library's format numbers all read this list.
using FormatEntries = std::tuple<TextFormat, ListFormat, CsvFormat, JsonLinesFormat>;

// A format, as its place in FormatEntries, and its entry.
using Format = std::size_t;
template <Format F> using FormatEntry = std::tuple_element_t<F, FormatEntries>;

namespace RecordDetail {
// An output that keeps nothing, to ask whether a format has a header.
struct NoOutput {
    void Append(std::string_view) {}
    void Append(char) {}
};
} // namespace RecordDetail

template <class Entry>
concept HasHeader = requires(RecordDetail::NoOutput& out, NameOptions fields) {
    Entry::Header(out, fields);
};

// Each format's name and summary, in the list's order.
struct OutputFormat {
    std::string_view name;
    std::string_view summary;
};
inline constexpr auto Formats = []<class... Entry>(std::tuple<Entry...>*) {
    return std::array{OutputFormat{Entry::name, Entry::summary}...};
}(static_cast<FormatEntries*>(nullptr));

// What comes before the first name in format F (nothing for most).
template <Format F, class Out> void WriteHeader(Out& out, NameOptions fields) {
    if constexpr (HasHeader<FormatEntry<F>>)
        FormatEntry<F>::Header(out, fields);
}

// The record of one name in format F.
template <Format F, class Out, class Name>
constexpr void WriteRecord(Out& out, const Name& name, NameOptions fields) {
    FormatEntry<F>::Record(out, name, fields);
}

// What format F writes around a name's text in a record that holds the
// name alone (no rendering, no letter count), so that a writer may draw the
// name straight between the two (InPlaceDraw). Found at compile time by
// writing the record of a name made of every word of every list through the
// format's own writer: `framed` only when that name's text is appended once,
// as it is, so a format that would change a word's bytes is not framed.
struct RecordFrame {
    static constexpr std::size_t Room = 16; // each side is copied as a block of this size
    std::array<char, Room> before{}, after{};
    std::size_t beforeSize = 0, afterSize = 0;
    bool framed = false;
};

namespace RecordDetail {

// Every word of every list, each followed by a space.
inline constexpr std::size_t EveryWordSize = [] {
    std::size_t size = 0;
    WordLists::ForEveryList([&](const auto& list) {
        for (const std::string_view word : list)
            size += word.size() + 1;
    });
    return size;
}();
inline constexpr auto EveryWordText = [] {
    std::array<char, EveryWordSize> text{};
    auto at = text.begin();
    WordLists::ForEveryList([&](const auto& list) {
        for (const std::string_view word : list) {
            at = std::copy(word.begin(), word.end(), at);
            *at++ = ' ';
        }
    });
    return text;
}();

// A name whose text is EveryWordText, a line of words as a drawn one is.
struct ProbeName {};
constexpr PaddedText NameOf(const ProbeName&) {
    return {std::string_view(EveryWordText.data(), EveryWordText.size()), true, true};
}
constexpr std::string_view FrenchOf(const ProbeName&) {
    return {};
}
constexpr std::size_t LettersOf(const ProbeName&) {
    return 0;
}

// An output that notes what comes before and after the probe's text,
// appended whole and unchanged.
struct FrameProbe {
    RecordFrame frame{.framed = true};
    int seen = 0; // the times the probe's text was appended

    constexpr void Append(std::string_view text) {
        if (text == std::string_view(EveryWordText.data(), EveryWordText.size())) {
            ++seen;
            return;
        }
        for (const char c : text)
            Append(c);
    }
    constexpr void Append(char c) {
        std::array<char, RecordFrame::Room>& bytes = seen == 0 ? frame.before : frame.after;
        std::size_t& size = seen == 0 ? frame.beforeSize : frame.afterSize;
        if (size < bytes.size())
            bytes[size] = c;
        else
            frame.framed = false;
        ++size;
    }
};

template <Format F> constexpr RecordFrame FrameOf() {
    FrameProbe probe;
    FormatEntry<F>::Record(probe, ProbeName{}, NameOptions{});
    if (probe.seen != 1)
        probe.frame.framed = false;
    return probe.frame;
}

} // namespace RecordDetail

template <Format F> inline constexpr RecordFrame NameFrame = RecordDetail::FrameOf<F>();

// Calls `use(std::integral_constant<Format, F>())` for the format F equal to
// `format` (one below Formats.size()): a loop over many names is then
// compiled once for each format, its writer called directly.
template <class Use> void WithFormat(Format format, Use&& use) {
    [&]<std::size_t... Index>(std::index_sequence<Index...>) {
        ((format == Index ? use(std::integral_constant<Format, Index>()) : void()), ...);
    }
    (std::make_index_sequence<Formats.size()>());
}

} // namespace Names
