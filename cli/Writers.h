// One small writer per output format. Every record holds the name, then the
// rendering (the French line without its heading, trailing space kept) when
// asked, then the letter count when asked.
#pragma once

#include "NameDraw.h"
#include "Output.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace Cli {
using namespace Names;

// The fields are the name options' lines: `translate` adds the rendering,
// `countLetters` the letter count; `fourtz` changes no field.

// text: the lines of one press of the window, each ended by a newline.
void WriteText(OutputBuffer& out, const NameLines& lines, NameOptions fields);
// list: the name and a newline.
void WriteList(OutputBuffer& out, const NameLines& lines, NameOptions fields);

// csv (RFC 4180): CRLF line ends; a field is quoted, its quotes doubled,
// only when it holds a quote, a comma, a CR or an LF.
void WriteCsvHeader(OutputBuffer& out, NameOptions fields);
void WriteCsv(OutputBuffer& out, const NameLines& lines, NameOptions fields);
void AppendCsvField(OutputBuffer& out, std::string_view field);

// jsonl: one object per line, {"name":"...","french":"...","letters":30}.
// Strings escape the quote, the backslash and the control characters
// (\u00XX); every other byte, UTF-8 included, passes through.
void WriteJsonLine(OutputBuffer& out, const NameLines& lines, NameOptions fields);
void AppendJsonString(OutputBuffer& out, std::string_view text);

// The output formats, the default first: the name --format takes, the
// summary --help gives, what comes before the first name (if anything) and
// the writer of one name. Parsing, --help, its "not one of" message and the
// run all read this table; the manual page and the completion are checked
// against it.
struct OutputFormat {
    std::string_view name;
    std::string_view summary;
    void (*writeHeader)(OutputBuffer& out, NameOptions fields);
    void (*writeRecord)(OutputBuffer& out, const NameLines& lines, NameOptions fields);
};
inline constexpr std::array Formats{
    OutputFormat{"text", "the lines the window shows for a name", nullptr, WriteText},
    OutputFormat{"list", "one name a line", nullptr, WriteList},
    OutputFormat{"csv", "with a header row", WriteCsvHeader, WriteCsv},
    OutputFormat{"jsonl", "one JSON object a line", nullptr, WriteJsonLine},
};
// A format, as its index in Formats.
using Format = std::size_t;

} // namespace Cli
