#include "Options.h"

#define CXXOPTS_NO_REGEX // its hand-written matcher: no deep recursion on long arguments
#include <cxxopts.hpp>

#include <algorithm>
#include <charconv>
#include <utility>

namespace Cli {
using namespace Names;

namespace {

// Where --help starts an option's help line, and how wide the line may go.
constexpr std::size_t HelpColumn = 25;
constexpr std::size_t HelpWidth = 79;

std::uint64_t ReadNumber(const std::string& text, const OptionSpec& option) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        throw UsageError(option.Dashed() + ": '" + text +
                         "' is not a number from 0 to 18446744073709551615");
    return value;
}

// The format names in the table's order: "text, list, csv, jsonl".
std::string FormatNames() {
    std::string names;
    for (const OutputFormat& format : Formats)
        names += (names.empty() ? "" : ", ") + std::string(format.name);
    return names;
}

Format ReadFormat(const std::string& text, const OptionSpec& option) {
    for (Format format = 0; format < Formats.size(); ++format) {
        if (text == Formats[format].name)
            return format;
    }
    throw UsageError(option.Dashed() + ": '" + text + "' is not one of " + FormatNames());
}

// --format's help: each format and its summary, the default marked, as many
// to a line as fit.
std::string FormatHelp() {
    std::string help, line;
    for (Format format = 0; format < Formats.size(); ++format) {
        std::string piece = std::string(Formats[format].name) +
                            (format == CliOptions{}.format ? " (default)" : "") + ": " +
                            std::string(Formats[format].summary) +
                            (format + 1 < Formats.size() ? ";" : "");
        if (!line.empty() && line.size() + 1 + piece.size() > HelpWidth - HelpColumn) {
            help += line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + piece;
    }
    return help + line;
}

std::string Default(const std::string& value) {
    return " (default " + value + ")";
}

// A flag: no value, not even an empty one after "=".
void RefuseValue(const OptionSpec& option, const std::string& value) {
    if (!value.empty())
        throw UsageError(option.Dashed() + ": takes no value, not '" + value + "'");
}

using Apply = decltype(OptionSpec::apply);

Apply SetFlag(bool CliOptions::*flag) {
    return [flag](Command& command, const OptionSpec& option, const std::string& value) {
        RefuseValue(option, value);
        command.options.*flag = true;
    };
}

Apply SetRequest(Request request) {
    // The first one given in the table's order wins; the others are not
    // looked at.
    return [request](Command& command, const OptionSpec& option, const std::string& value) {
        if (command.request != Request::Run)
            return;
        RefuseValue(option, value);
        command.request = request;
    };
}

Apply SetNumber(std::optional<std::uint64_t> CliOptions::*number) {
    return [number](Command& command, const OptionSpec& option, const std::string& value) {
        command.options.*number = ReadNumber(value, option);
    };
}

std::vector<OptionSpec> MakeOptionTable() {
    const CliOptions defaults;
    std::vector<OptionSpec> table{
        {"n", "count", "N", "how many names" + Default(std::to_string(defaults.count)),
         [](Command& command, const OptionSpec& option, const std::string& value) {
             command.options.count = ReadNumber(value, option);
         }},
        {"s", "seed", "S",
         "draw from seed S (0 to 18446744073709551615): the same\n"
         "seed gives the same names; without it, a fresh seed",
         SetNumber(&CliOptions::seed)},
        {"", "print-seed", "", R"(tell the seed on standard error, as "seed: S")",
         SetFlag(&CliOptions::printSeed)},
    };
    for (const GroupField& group : GroupOrder) { // --prefix N ... --complement N
        table.push_back({"", std::string(group.name), "N",
                         std::string(group.counted) + Default(defaults.counts.*group.text),
                         [&group](Command& command, const OptionSpec&, const std::string& value) {
                             command.options.counts.*group.text = value;
                         }});
    }
    table.back().help += "\n(counts: decimal, or hexadecimal as $1F, x1F, 0x1F;\n"
                         "zero or negative leaves the group out)";
    // The options of a name.
    const auto nameFlag = [](bool NameOptions::*flag) -> Apply {
        return [flag](Command& command, const OptionSpec& option, const std::string& value) {
            RefuseValue(option, value);
            command.options.name.*flag = true;
        };
    };
    for (const NameOptionField& option : NameOptionFields) // --translate ... --letters
        table.push_back({option.letter, std::string(option.name), "", std::string(option.help),
                         nameFlag(option.flag)});
    table.insert(
        table.end(),
        {
            {"f", "format", "F", FormatHelp(),
             [](Command& command, const OptionSpec& option, const std::string& value) {
                 command.options.format = ReadFormat(value, option);
             }},
            {"u", "unique", "", "no name twice in the run", SetFlag(&CliOptions::unique)},
            {"", "min-letters", "N", "keep only names of at least N letters",
             SetNumber(&CliOptions::minLetters)},
            {"", "max-letters", "N", "keep only names of at most N letters",
             SetNumber(&CliOptions::maxLetters)},
            {"h", "help", "", "show this help and stop", SetRequest(Request::Help)},
            {"V", "version", "", "show the version and stop", SetRequest(Request::Version)},
        });
    return table;
}

const OptionSpec* FindLong(std::string_view name) {
    for (const OptionSpec& option : OptionTable()) {
        if (option.longName == name)
            return &option;
    }
    return nullptr;
}

const OptionSpec* FindShort(char name) {
    for (const OptionSpec& option : OptionTable()) {
        if (option.shortName.size() == 1 && option.shortName[0] == name)
            return &option;
    }
    return nullptr;
}

// The arguments with every unambiguous abbreviation of a long option
// written out ("--coun=5" becomes "--count=5"), as getopt_long reads them;
// an ambiguous one is refused with its possibilities. Values are left as
// they are, whatever they look like.
std::vector<std::string> ExpandAbbreviations(int argc, const char* const* argv) {
    std::vector<std::string> arguments(argv, argv + argc);
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        std::string& argument = arguments[i];
        if (argument == "--")
            break;
        if (argument.starts_with("--")) {
            const std::size_t equals = argument.find('=');
            const std::string name = argument.substr(2, equals - 2);
            const OptionSpec* option = FindLong(name);
            if (option == nullptr && !name.empty()) {
                std::vector<const OptionSpec*> matches;
                for (const OptionSpec& candidate : OptionTable()) {
                    if (candidate.longName.starts_with(name))
                        matches.push_back(&candidate);
                }
                if (matches.size() > 1) {
                    std::string possibilities;
                    for (const OptionSpec* match : matches)
                        possibilities += " '" + match->Dashed() + "'";
                    throw UsageError("option '--" + name +
                                     "' is ambiguous; possibilities:" + possibilities);
                }
                if (matches.size() == 1) {
                    option = matches.front();
                    argument.replace(2, name.size(), option->longName);
                }
            }
            // A value given apart is the next argument.
            if (option != nullptr && option->TakesValue() && equals == std::string::npos)
                ++i;
        } else if (argument.size() > 1 && argument[0] == '-') {
            // Grouped short options: the first that takes a value takes the
            // rest of the argument, or the next argument.
            for (std::size_t at = 1; at < argument.size(); ++at) {
                const OptionSpec* option = FindShort(argument[at]);
                if (option == nullptr || !option->TakesValue())
                    continue;
                if (at + 1 == argument.size())
                    ++i;
                break;
            }
        }
    }
    return arguments;
}

// An option's name as typed: "-n" or "--count".
std::string Dashed(const std::string& name) {
    return (name.size() == 1 ? "-" : "--") + name;
}

// The first text the library's message quotes (between its ‘ and ’).
std::string Quoted(const std::string& message) {
    const std::string open = "‘", close = "’";
    const auto start = message.find(open);
    const auto end = message.rfind(close);
    if (start == std::string::npos || end == std::string::npos || end < start + open.size())
        return message;
    return message.substr(start + open.size(), end - start - open.size());
}

cxxopts::Options Declare() {
    cxxopts::Options options("karvelune-names");
    auto add = options.add_options();
    for (const OptionSpec& option : OptionTable()) {
        const std::string names = option.shortName.empty()
                                      ? option.longName
                                      : std::string(option.shortName) + "," + option.longName;
        // Flags take an empty implicit value, so that "--translate=yes" can
        // be refused instead of read as a boolean.
        if (option.TakesValue())
            add(names, "", cxxopts::value<std::string>());
        else
            add(names, "", cxxopts::value<std::string>()->implicit_value(""));
    }
    return options;
}

// Kept out of line: the library's Options and the handlers that translate
// its exceptions live in a frame of their own. Inlined into ParseCommandLine,
// WebKit's WebAssembly exceptions sent a refusal thrown after the parse (a
// malformed number) into this function's clean-up, which destroyed the
// already destroyed Options and read freed memory; the web page's download
// then failed instead of showing the refusal.
[[gnu::noinline]] cxxopts::ParseResult Parse(const std::vector<std::string>& arguments) {
    std::vector<const char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(argument.c_str());
    cxxopts::Options options = Declare();
    try {
        return options.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const cxxopts::exceptions::no_such_option& error) {
        throw UsageError("unknown option '" + Dashed(Quoted(error.what())) + "'");
    } catch (const cxxopts::exceptions::invalid_option_syntax& error) {
        throw UsageError("unknown option '" + Quoted(error.what()) + "'");
    } catch (const cxxopts::exceptions::missing_argument& error) {
        throw UsageError(Dashed(Quoted(error.what())) + ": a value is missing");
    } catch (const cxxopts::exceptions::option_requires_argument& error) {
        throw UsageError(Dashed(Quoted(error.what())) + ": a value is missing");
    } catch (const cxxopts::exceptions::exception& error) {
        throw UsageError(error.what());
    }
}

} // namespace

const std::vector<OptionSpec>& OptionTable() {
    static const std::vector<OptionSpec> table = MakeOptionTable();
    return table;
}

Command ParseCommandLine(int argc, const char* const* argv) {
    const cxxopts::ParseResult result = Parse(ExpandAbbreviations(argc, argv));
    if (!result.unmatched().empty())
        throw UsageError("unexpected argument '" + result.unmatched().front() + "'");

    // The options with values first, then the flags, each in the table's
    // order: a command line with several faults is told its first value's.
    Command command;
    for (const bool values : {true, false}) {
        for (const OptionSpec& option : OptionTable()) {
            if (option.TakesValue() == values && result.count(option.longName) != 0)
                option.apply(command, option, result[option.longName].as<std::string>());
        }
        const CliOptions& options = command.options;
        if (values && options.minLetters && options.maxLetters &&
            *options.minLetters > *options.maxLetters)
            throw UsageError("--min-letters is above --max-letters");
    }
    return command;
}

std::string VersionText() {
    return "karvelune-names " KARVELUNE_VERSION "\n";
}

std::string HelpText() {
    std::string text = "Usage: karvelune-names [OPTION]...\n"
                       "Makes up Alsatian-style village names, as many as asked, one after "
                       "another.\n\n";
    for (const OptionSpec& option : OptionTable()) {
        std::string names = "  ";
        names.append(option.shortName.empty() ? "    " : "-").append(option.shortName);
        names.append(option.shortName.empty() ? "" : ", ").append(option.Dashed());
        if (option.TakesValue())
            names.append(" ").append(option.valueName);
        names.resize(std::max(names.size() + 1, HelpColumn), ' ');
        std::string help = option.help;
        for (std::size_t at = 0; (at = help.find('\n', at)) != std::string::npos;
             at += HelpColumn + 1)
            help.insert(at + 1, HelpColumn, ' ');
        text += names + help + "\n";
    }
    return text + R"(
Exit status: 0 done; 1 the names asked for cannot be made, or a write failed;
2 bad usage. See karvelune-names(6).
)";
}

} // namespace Cli
