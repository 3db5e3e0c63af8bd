// One small writer per output format. Every record holds the name, then the
// rendering (the French line without its heading, trailing space kept) when
// asked, then the letter count when asked.
#pragma once

#include "NameDraw.h"
#include "Output.h"

#include <string_view>

enum class Format { Text, List, Csv, Jsonl };

// Which fields a record carries besides the name.
struct RecordFields {
    bool french = false;
    bool letters = false;
};

// text: the lines of one press of the window, each ended by a newline.
void WriteText(OutputBuffer& out, const NameLines& lines, RecordFields fields);
// list: the name and a newline.
void WriteList(OutputBuffer& out, const NameLines& lines);

// csv (RFC 4180): CRLF line ends; a field is quoted, its quotes doubled,
// only when it holds a quote, a comma, a CR or an LF.
void WriteCsvHeader(OutputBuffer& out, RecordFields fields);
void WriteCsv(OutputBuffer& out, const NameLines& lines, RecordFields fields);
void AppendCsvField(OutputBuffer& out, std::string_view field);

// jsonl: one object per line, {"name":"...","french":"...","letters":30}.
// Strings escape the quote, the backslash and the control characters
// (\u00XX); every other byte, UTF-8 included, passes through.
void WriteJsonLine(OutputBuffer& out, const NameLines& lines, RecordFields fields);
void AppendJsonString(OutputBuffer& out, std::string_view text);
