/*
 * Turns one name's lines into the bytes of an output format. CSV and JSON share WriteRecord, which
 * goes through the fields in a fixed order and takes from a RecordSyntax the text around them and
 * the function that escapes them; plain text and lists append their lines unescaped. Pieces go to
 * the OutputBuffer one by one, so a record may be split between two writes.
 */
#include "Writers.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace Cli {
using namespace Names;

namespace {

void AppendNumber(OutputBuffer& out, std::size_t number) {
    // The largest 64-bit number, 18446744073709551615, has 20 digits, so to_chars has room for any
    // count.
    std::array<char, 24> digits{};
    const char* end = std::to_chars(digits.data(), digits.data() + digits.size(), number).ptr;
    out.Append(std::string_view(digits.data(), static_cast<std::size_t>(end - digits.data())));
}

// How a format spells a record: what stands before each field and after the
// last, and how it writes a text field.
struct RecordSyntax {
    // With both extra fields on, the texts A and B and 5 letters, CSV gives A,B,5 and JSON
    // {"name":"A","french":"B","letters":5}.
    std::string_view beforeName, beforeFrench, beforeLetters, end;
    void (*appendText)(OutputBuffer& out, std::string_view text);
};

// A record's fields in their order: the name, then the rendering and the
// letter count when asked.
void WriteRecord(OutputBuffer& out, const NameLines& lines, NameOptions fields,
                 const RecordSyntax& syntax) {
    out.Append(syntax.beforeName);
    syntax.appendText(out, lines.native);
    if (fields.translate) {
        out.Append(syntax.beforeFrench);
        syntax.appendText(out, lines.french);
    }
    if (fields.countLetters) {
        out.Append(syntax.beforeLetters);
        AppendNumber(out, LetterCount(lines));
    }
    out.Append(syntax.end);
}

const RecordSyntax CsvSyntax{.beforeName = "",
                             .beforeFrench = ",",
                             .beforeLetters = ",",
                             .end = "\r\n",
                             .appendText = AppendCsvField};
const RecordSyntax JsonSyntax{.beforeName = "{\"name\":",
                              .beforeFrench = ",\"french\":",
                              .beforeLetters = ",\"letters\":",
                              .end = "}\n",
                              .appendText = AppendJsonString};

} // namespace

void WriteText(OutputBuffer& out, const NameLines& lines, NameOptions fields) {
    ForEachPressLine(lines, fields, [&](std::string_view line) {
        out.Append(line);
        out.Append('\n');
    });
}

// The options are ignored: a list holds the bare name, one to a line.
void WriteList(OutputBuffer& out, const NameLines& lines, NameOptions) {
    out.Append(lines.native);
    out.Append('\n');
}

void AppendCsvField(OutputBuffer& out, std::string_view field) {
    // Left bare, a comma or line break would end the field early and a quote would be misread, so
    // a field with one of these is quoted whole.
    const auto special = [](char c) { return c == '"' || c == ',' || c == '\r' || c == '\n'; };
    if (std::none_of(field.begin(), field.end(), special)) {
        out.Append(field);
        return;
    }
    out.Append('"');
    // Each pass copies up to and including a quote, then adds a second one: a"b is written as a""
    // and then b, between the outer quotes.
    for (std::size_t quote; (quote = field.find('"')) != std::string_view::npos;) {
        out.Append(field.substr(0, quote + 1));
        out.Append('"');
        field.remove_prefix(quote + 1);
    }
    out.Append(field);
    out.Append('"');
}

// The columns must follow the order and the flags of WriteRecord, or the header would not match
// the records.
void WriteCsvHeader(OutputBuffer& out, NameOptions fields) {
    out.Append("name");
    if (fields.translate)
        out.Append(",french");
    if (fields.countLetters)
        out.Append(",letters");
    out.Append("\r\n");
}

void WriteCsv(OutputBuffer& out, const NameLines& lines, NameOptions fields) {
    WriteRecord(out, lines, fields, CsvSyntax);
}

void AppendJsonString(OutputBuffer& out, std::string_view text) {
    out.Append('"');
    std::size_t plain = 0; // bytes before `i` not yet appended
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // Bytes from 0x80 up pass unchanged, so UTF-8 text is kept as it is.
        if (byte >= 0x20 && byte != '"' && byte != '\\')
            continue;
        // Plain runs are copied in one piece: in a"b the quote at 1 sends out a, and `plain` moves
        // to 2, where b starts.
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
    // After an escape at the very end `plain` equals the size, which substr allows: it gives an
    // empty view.
    out.Append(text.substr(plain));
    out.Append('"');
}

void WriteJsonLine(OutputBuffer& out, const NameLines& lines, NameOptions fields) {
    WriteRecord(out, lines, fields, JsonSyntax);
}

} // namespace Cli
