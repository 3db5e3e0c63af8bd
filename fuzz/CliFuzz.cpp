// The command line and its writers: arbitrary arguments into the parser and
// the run, and arbitrary texts into the csv and jsonl writers.
//
// The input is split at NUL bytes into arguments (at most 24). A bad command
// line, and settings the library refuses, must give one line of message and
// the status of their kind (2 for bad usage, a name over the word limit and
// crossed letter bounds; 1 for the other refusals), as the generator's own
// plan refuses them. A good one is run (at most 12 names, seeded from the
// input when it has no seed, filters only where names of the range are
// common) in every format: the text format must give the names of the
// generator's plan, and every other format the same names: every csv row and
// every jsonl object, read back by the small readers below, gives back the
// name, its rendering and its letter count. Then every argument is written
// as a csv record and as a jsonl object with the next one as its rendering,
// and must read back byte for byte.
#include "FuzzCheck.h"
#include "FuzzRun.h"
#include "Generate.h"
#include "Options.h"
#include "Program.h"
#include "Records.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

using namespace Names;
using namespace Cli;

namespace {

using Row = std::vector<std::string>;

// RFC 4180 records with CRLF ends, as the writer makes them; nothing if the
// text is not such a table.
std::optional<std::vector<Row>> ReadCsv(std::string_view text) {
    std::vector<Row> rows;
    Row row;
    std::size_t i = 0;
    while (i < text.size()) {
        std::string field;
        if (text[i] == '"') {
            for (++i;; ++i) {
                if (i == text.size())
                    return std::nullopt;
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        field += '"';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += text[i];
            }
        } else {
            while (i < text.size() && text[i] != ',' && text[i] != '\r') {
                if (text[i] == '"' || text[i] == '\n')
                    return std::nullopt;
                field += text[i++];
            }
        }
        row.push_back(std::move(field));
        if (text.substr(i, 1) == ",") {
            ++i;
        } else if (text.substr(i, 2) == "\r\n") {
            i += 2;
            rows.push_back(std::move(row));
            row.clear();
        } else {
            return std::nullopt;
        }
    }
    return rows;
}

struct JsonValue {
    std::optional<std::string> text;
    std::optional<std::uint64_t> number;
};
using JsonObject = std::map<std::string, JsonValue>;

class JsonReader {
  public:
    explicit JsonReader(std::string_view text) : text_(text) {}

    // One flat object of strings and non-negative integers.
    std::optional<JsonObject> Object() {
        JsonObject object;
        if (!Take('{'))
            return std::nullopt;
        do {
            auto key = String();
            if (!key || !Take(':'))
                return std::nullopt;
            JsonValue value;
            if (Peek() == '"') {
                value.text = String();
                if (!value.text)
                    return std::nullopt;
            } else {
                value.number = Number();
                if (!value.number)
                    return std::nullopt;
            }
            if (!object.emplace(*key, value).second)
                return std::nullopt;
        } while (Take(','));
        if (!Take('}'))
            return std::nullopt;
        return object;
    }
    bool AtEnd() const { return at_ == text_.size(); }

  private:
    char Peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }
    bool Take(char c) {
        if (Peek() != c || AtEnd())
            return false;
        ++at_;
        return true;
    }
    std::optional<std::uint64_t> Number() {
        std::uint64_t value = 0;
        const std::size_t start = at_;
        while (Peek() >= '0' && Peek() <= '9' && !AtEnd())
            value = value * 10 + static_cast<std::uint64_t>(text_[at_++] - '0');
        if (at_ == start)
            return std::nullopt;
        return value;
    }
    std::optional<std::string> String() {
        if (!Take('"'))
            return std::nullopt;
        std::string value;
        while (!AtEnd()) {
            const char c = text_[at_++];
            if (c == '"')
                return value;
            if (static_cast<unsigned char>(c) < 0x20)
                return std::nullopt; // a raw control character
            if (c != '\\') {
                value += c;
                continue;
            }
            const char escape = Peek();
            ++at_;
            if (escape == '"' || escape == '\\' || escape == '/') {
                value += escape;
            } else if (escape == 'u' && at_ + 4 <= text_.size()) {
                const std::string hex(text_.substr(at_, 4));
                at_ += 4;
                if (hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
                    return std::nullopt;
                const unsigned long code = std::stoul(hex, nullptr, 16);
                if (code >= 0x80)
                    return std::nullopt; // the writer escapes only control characters
                value += static_cast<char>(code);
            } else {
                return std::nullopt;
            }
        }
        return std::nullopt;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

// One name as each format gives it.
struct Record {
    std::string name, french;
    std::string letters;
    bool operator==(const Record&) const = default;
};

// The run of a config in a format, on a stream of its own, as the program
// writes it.
std::string Write(const karvelune_config* config, Format format) {
    karvelune_config* copy = karvelune_config_dup(config);
    Require(copy != nullptr, "a config does not copy");
    const ConfigPtr owned(copy);
    const StreamPtr stream(karvelune_config_open(copy));
    Require(stream != nullptr, "a config that opened does not open again",
            karvelune_config_error(copy));
    StringSink sink;
    OutputBuffer out(sink);
    Generate(config, stream.get(), static_cast<int>(format), out, false);
    return sink.text;
}

// text: the lines of each press, read into records.
std::vector<Record> ReadText(const std::string& text, NameOptions fields, std::uint64_t count) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        Require(end != std::string::npos, "text output does not end with a newline", text);
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    const std::size_t perName = 2 + (fields.translate ? 2u : 0u) + (fields.letters ? 1u : 0u);
    Require(lines.size() == count * perName, "text output has the wrong number of lines");
    std::vector<Record> records;
    for (std::size_t i = 0; i < lines.size(); i += perName) {
        Record record{
            .name = lines[i], .french = fields.translate ? lines[i + 2] : "", .letters = ""};
        if (fields.letters) {
            const std::string& line = lines[i + perName - 2];
            record.letters = line.substr(7, line.size() - 7 - 8); // S'gebt N letter.
        }
        records.push_back(record);
        Require(lines[i + perName - 1].empty(), "a press does not end with an empty line");
    }
    return records;
}

void CheckText(const std::string& text, const std::vector<Record>& expected, NameOptions fields) {
    Require(ReadText(text, fields, expected.size()) == expected, "text output differs");
}

void CheckList(const std::string& text, const std::vector<Record>& expected, NameOptions) {
    std::string list;
    for (const Record& record : expected)
        list += record.name + "\n";
    Require(text == list, "list output differs from the text names");
}

Row Header(NameOptions fields) {
    Row header{"name"};
    if (fields.translate)
        header.push_back("french");
    if (fields.letters)
        header.push_back("letters");
    return header;
}

void CheckCsv(const std::string& text, const std::vector<Record>& expected, NameOptions fields) {
    const auto rows = ReadCsv(text);
    Require(rows.has_value(), "csv output does not read back");
    Require(rows->size() == expected.size() + 1, "csv output has the wrong number of rows");
    const Row header = Header(fields);
    Require(rows->front() == header, "wrong csv header");
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Row& row = (*rows)[i + 1];
        Require(row.size() == header.size(), "a csv row has the wrong number of fields");
        const Record read{.name = row[0],
                          .french = fields.translate ? row[1] : "",
                          .letters = fields.letters ? row.back() : ""};
        Require(read == expected[i], "a csv row differs from the text record", row[0]);
    }
}

void CheckJsonl(const std::string& jsonl, const std::vector<Record>& expected, NameOptions fields) {
    std::size_t start = 0;
    for (const Record& record : expected) {
        const std::size_t end = jsonl.find('\n', start);
        Require(end != std::string::npos, "jsonl output ends early");
        JsonReader reader(std::string_view(jsonl).substr(start, end - start));
        const auto object = reader.Object();
        Require(object && reader.AtEnd(), "a jsonl line does not read back", jsonl.substr(start));
        Require(object->size() == Header(fields).size() && object->at("name").text == record.name,
                "a jsonl name differs from the text record", record.name);
        if (fields.translate)
            Require(object->at("french").text == record.french, "a jsonl rendering differs");
        if (fields.letters)
            Require(std::to_string(object->at("letters").number.value_or(0)) == record.letters,
                    "a jsonl letter count differs");
        start = end + 1;
    }
    Require(start == jsonl.size(), "jsonl output has more lines than names");
}

// How each format of the program's table reads back; a format missing here
// fails the first run.
using FormatCheck = void (*)(const std::string& output, const std::vector<Record>& expected,
                             NameOptions fields);
const std::map<std::string_view, FormatCheck> FormatChecks{
    {"text", CheckText}, {"list", CheckList}, {"csv", CheckCsv}, {"jsonl", CheckJsonl}};

// The text format gives the plan's names, and every format those names.
void CheckRun(const karvelune_config* config, const Plan& plan) {
    const NameOptions fields = plan.recipe.options;
    Require(Formats.front().name == "text", "the first format is not text");
    const std::vector<Record> expected = ReadText(Write(config, 0), fields, plan.count);
    NameStream drawn(plan);
    NameLines lines;
    for (const Record& record : expected) {
        Require(drawn.Next(lines), "more names than the plan's");
        Require(record.name == NameOf(lines), "a name is not the plan's", record.name);
        if (fields.translate)
            Require(record.french == FrenchOf(lines), "a rendering is not the plan's",
                    record.french);
    }
    // The filters hold, whether the names were searched for or numbered.
    std::set<std::string> names;
    for (const Record& record : expected) {
        const std::size_t letters = CharacterCount(record.name);
        Require(letters >= plan.minLetters && letters <= plan.maxLetters,
                "a name out of the letter range", record.name);
        Require(names.insert(record.name).second || !plan.unique, "a name twice with --unique",
                record.name);
    }
    for (Format format = 0; format < Formats.size(); ++format) {
        const auto check = FormatChecks.find(Formats[format].name);
        Require(check != FormatChecks.end(), "no check for a format", Formats[format].name);
        check->second(Write(config, format), expected, fields);
    }
}

// Any texts through the two quoting writers.
void CheckWriters(std::string_view name, std::string_view french) {
    NameLines lines;
    lines.name.Assign(name);
    lines.french.Assign(french);
    const NameOptions fields{.translate = true};
    StringSink sink;
    {
        OutputBuffer out(sink);
        CsvFormat::Record(out, lines, fields);
        out.Flush();
    }
    const auto rows = ReadCsv(sink.text);
    Require(rows && rows->size() == 1 &&
                rows->front() == Row{std::string(name), std::string(french)},
            "a csv record does not read back", sink.text);

    sink.text.clear();
    {
        OutputBuffer out(sink);
        JsonLinesFormat::Record(out, lines, fields);
        out.Flush();
    }
    Require(sink.text.ends_with("\n"), "a jsonl record does not end its line");
    JsonReader reader(std::string_view(sink.text).substr(0, sink.text.size() - 1));
    const auto object = reader.Object();
    Require(object && reader.AtEnd() && object->at("name").text == name &&
                object->at("french").text == french,
            "a jsonl record does not read back", sink.text);
}

// The program's own answer to arguments it refuses: nothing on standard
// output, one line on standard error, and the status of bad usage or of a
// refusal.
void CheckRefused(const std::vector<const char*>& argv, int status) {
    StringSink out, err;
    Require(RunProgram(static_cast<int>(argv.size()), argv.data(), out, err, false) == status,
            "wrong exit status for a refused command line", err.text);
    Require(out.text.empty(), "output for a refused command line", out.text);
    Require(err.text.starts_with("karvelune-names: ") && err.text.ends_with("\n") &&
                err.text.find('\n') == err.text.size() - 1,
            "a refusal is not one line", err.text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> args{"karvelune-names"};
    for (std::size_t start = 0; start <= input.size() && args.size() <= 24;) {
        const std::size_t end = std::min(input.find('\0', start), input.size());
        args.emplace_back(input.substr(start, end - start));
        start = end + 1;
    }
    std::vector<const char*> argv;
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());

    for (std::size_t i = 1; i < args.size(); ++i)
        CheckWriters(args[i], i + 1 < args.size() ? args[i + 1] : std::string());

    Command command;
    try {
        command = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
    } catch (const UsageError&) {
        CheckRefused(argv, 2);
        return 0;
    }
    if (command.request != Request::Run) {
        StringSink out, err;
        Require(RunProgram(static_cast<int>(argv.size()), argv.data(), out, err, false) == 0 &&
                    out.text == (command.request == Request::Help ? HelpText() : VersionText()) &&
                    err.text.empty(),
                "--help or --version does not say its text alone", err.text);
        return 0;
    }
    karvelune_config* config = command.config.get();
    Require(karvelune_config_set_uint(
                config, "count", std::min<std::uint64_t>(UnsignedSetting(config, "count"), 12)) ==
                KARVELUNE_OK,
            "the count does not take a smaller value");
    if (karvelune_config_is_set(config, "seed") == 0)
        Require(karvelune_config_set_uint(config, "seed", size) == KARVELUNE_OK,
                "the seed does not take a value");

    std::optional<Plan> plan;
    std::optional<Names::Failure> refusal;
    try {
        plan = MakePlan(ExpectedRun(config), UnsignedSetting(config, "seed"));
    } catch (const Names::Failure& error) {
        refusal = error;
    }
    const StreamPtr stream(karvelune_config_open(config));
    const int code = karvelune_config_code(config);
    Require((stream != nullptr) == plan.has_value(),
            stream ? "the program takes what the generator refuses"
                   : "the program refuses what the generator takes",
            karvelune_config_error(config));
    if (refusal) {
        Require(code == ExpectedCode(refusal->Code()), "a refusal has the wrong code",
                karvelune_config_error(config));
        // A name over the word limit and crossed letter bounds are bad usage,
        // as a bad count is.
        CheckRefused(argv, code == KARVELUNE_E_TOO_LONG || code == KARVELUNE_E_CONFLICT ? 2 : 1);
        return 0;
    }
    if (RareSearch(*plan))
        return 0;
    CheckRun(config, *plan);
    return 0;
}
