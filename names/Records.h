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

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <string_view>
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

// text: the lines of one press of the window, each ended by a newline.
template <class Out, class Name> void WriteText(Out& out, const Name& name, NameOptions fields) {
    ForEachPressLine(name, fields, [&](std::string_view line) {
        out.Append(line);
        out.Append('\n');
    });
}

// list: the name and a newline.
template <class Out, class Name> void WriteList(Out& out, const Name& name, NameOptions) {
    out.Append(NameOf(name));
    out.Append('\n');
}

// csv (RFC 4180): CRLF line ends; a field is quoted, its quotes doubled,
// only when it holds a quote, a comma, a CR or an LF.
template <class Out> void AppendCsvField(Out& out, std::string_view field) {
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

// jsonl: one object per line, {"name":"...","french":"...","letters":30}.
// Strings escape the quote, the backslash and the control characters
// (\u00XX); every other byte, UTF-8 included, passes through.
template <class Out> void AppendJsonString(Out& out, std::string_view text) {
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

template <class Out> void AppendNumber(Out& out, std::size_t number) {
    std::array<char, 24> digits{};
    const char* end = std::to_chars(digits.data(), digits.data() + digits.size(), number).ptr;
    out.Append(std::string_view(digits.data(), static_cast<std::size_t>(end - digits.data())));
}

// How a format spells a record: what stands before each field and after the
// last; the format's writer appends a text field.
struct RecordSyntax {
    std::string_view beforeName, beforeFrench, beforeLetters, end;
};
inline constexpr RecordSyntax CsvSyntax{
    .beforeName = "", .beforeFrench = ",", .beforeLetters = ",", .end = "\r\n"};
inline constexpr RecordSyntax JsonSyntax{.beforeName = "{\"name\":",
                                         .beforeFrench = ",\"french\":",
                                         .beforeLetters = ",\"letters\":",
                                         .end = "}\n"};

// A record's fields in their order: the name, then the rendering and the
// letter count when asked.
template <class Out, class Name, class AppendText>
void WriteFields(Out& out, const Name& name, NameOptions fields, const RecordSyntax& syntax,
                 AppendText appendText) {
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

template <class Out> void WriteCsvHeader(Out& out, NameOptions fields) {
    out.Append("name");
    if (fields.translate)
        out.Append(",french");
    if (fields.letters)
        out.Append(",letters");
    out.Append("\r\n");
}

template <class Out, class Name> void WriteCsv(Out& out, const Name& name, NameOptions fields) {
    RecordDetail::WriteFields(out, name, fields, RecordDetail::CsvSyntax,
                              [](Out& to, std::string_view text) { AppendCsvField(to, text); });
}

template <class Out, class Name>
void WriteJsonLine(Out& out, const Name& name, NameOptions fields) {
    RecordDetail::WriteFields(out, name, fields, RecordDetail::JsonSyntax,
                              [](Out& to, std::string_view text) { AppendJsonString(to, text); });
}

// The output formats, the default first: the name karvelune-names' --format
// and the C library take, the summary --help gives, and whether a header
// comes before the first name. Parsing, --help, its "not one of" message,
// the runs and the C library's format numbers all read this table; the
// manual pages and the completion are checked against it. A format's writers
// are the cases of WriteHeader and WriteRecord below, in the same order.
struct OutputFormat {
    std::string_view name;
    std::string_view summary;
    bool header = false;
};
inline constexpr std::array Formats{
    OutputFormat{"text", "the lines the window shows for a name", false},
    OutputFormat{"list", "one name a line", false},
    OutputFormat{"csv", "with a header row", true},
    OutputFormat{"jsonl", "one JSON object a line", false},
};
// A format, as its index in Formats.
using Format = std::size_t;

// What comes before the first name in format F (nothing for most).
template <Format F, class Out> void WriteHeader(Out& out, NameOptions fields) {
    static_assert(F < Formats.size());
    if constexpr (F == 2)
        WriteCsvHeader(out, fields);
}

// The record of one name in format F.
template <Format F, class Out, class Name>
void WriteRecord(Out& out, const Name& name, NameOptions fields) {
    static_assert(F < Formats.size());
    if constexpr (F == 0)
        WriteText(out, name, fields);
    else if constexpr (F == 1)
        WriteList(out, name, fields);
    else if constexpr (F == 2)
        WriteCsv(out, name, fields);
    else
        WriteJsonLine(out, name, fields);
}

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
