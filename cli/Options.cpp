#include "Options.h"

#include <getopt.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

namespace Cli {

namespace {

// Where --help starts an option's help line, and how wide the line may go.
constexpr std::size_t HelpColumn = 25;
constexpr std::size_t HelpWidth = 79;

// How the program spells some settings: their short letters, and a value's
// name other than N. Every other setting is its long option alone.
struct Spelling {
    std::string_view setting;
    std::string_view shortNames;
    std::string_view valueName;
};
constexpr std::array Spellings{
    Spelling{"count", "n", ""}, Spelling{"seed", "s", "S"},   Spelling{"translate", "t", ""},
    Spelling{"rude", "r", ""},  Spelling{"letters", "l", ""}, Spelling{"unique", "u", ""},
};

// The program's own options, each listed after the setting it names (at
// the end when none).
// --version is also -v, as the window takes it.
struct OwnOption {
    Own own;
    std::string_view shortNames, longName, valueName, after, help;
};
constexpr std::array OwnOptions{
    OwnOption{Own::PrintSeed, "", "print-seed", "", "seed",
              R"(tell the seed on standard error, as "seed: S")"},
    OwnOption{Own::Format, "f", "format", "F", "letters", ""}, // its help: FormatHelp()
    OwnOption{Own::Help, "h", "help", "", "", "show this help and stop"},
    OwnOption{Own::Version, "Vv", "version", "", "", "show the version and stop"},
};

// How the program reads a count of words, said after the last of them.
constexpr std::string_view CountNote = "(counts: decimal, or hexadecimal as $1F, x1F, 0x1F,\n"
                                       "read as 32 bits signed ($FFFFFFFF is -1); zero or\n"
                                       "negative leaves the group out)";

// Whether a byte of UTF-8 continues a character (10xxxxxx).
bool Continues(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The characters of a valid UTF-8 text.
std::size_t CharacterCount(std::string_view utf8) {
    return static_cast<std::size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return !Continues(c); }));
}

// A text as valid UTF-8: each part that is not becomes U+FFFD.
std::string ValidUtf8(std::string_view text) {
    const std::ptrdiff_t length = karvelune_text_utf8(text.data(), text.size(), nullptr, 0);
    if (length < 0)
        throw std::bad_alloc();
    std::string valid(static_cast<std::size_t>(length) + 1, '\0');
    karvelune_text_utf8(text.data(), text.size(), valid.data(), valid.size());
    valid.pop_back();
    return valid;
}

// "min_letters" as an option's name: "min-letters".
std::string Dashes(std::string_view setting) {
    std::string name(setting);
    std::replace(name.begin(), name.end(), '_', '-');
    return name;
}

// `text` broken at spaces into lines of at most `width` characters.
std::string Wrap(std::string_view text, std::size_t width) {
    std::string wrapped, line;
    while (!text.empty()) {
        const std::size_t space = text.find(' ');
        const std::string_view word = text.substr(0, space);
        text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
        if (!line.empty() && CharacterCount(line) + 1 + CharacterCount(word) > width) {
            wrapped.append(line).append(1, '\n');
            line.clear();
        }
        if (!line.empty())
            line.append(1, ' ');
        line.append(word);
    }
    return wrapped.append(line);
}

// --format's help: each format and its summary, the default marked, as many
// to a line as fit.
std::string FormatHelp() {
    std::string help, line;
    const int count = karvelune_format_count();
    for (int format = 0; format < count; ++format) {
        const std::string piece = std::string(karvelune_format_name(format)) +
                                  (format == Command{}.format ? " (default)" : "") + ": " +
                                  karvelune_format_summary(format) +
                                  (format + 1 < count ? ";" : "");
        if (!line.empty() && line.size() + 1 + piece.size() > HelpWidth - HelpColumn) {
            help += line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + piece;
    }
    return help + line;
}

// A setting's help: its description, and its default when it has one worth
// telling.
std::string SettingHelp(const karvelune_setting& setting) {
    std::string help = setting.description;
    if ((setting.flags & KARVELUNE_SETTING_OPTIONAL) == 0 && setting.type != KARVELUNE_TYPE_BOOL)
        help += " (default " + DefaultOf(setting) + ")";
    return Wrap(help, HelpWidth - HelpColumn);
}

OptionRow OwnRow(const OwnOption& own) {
    return {.shortNames = std::string(own.shortNames),
            .longName = std::string(own.longName),
            .valueName = std::string(own.valueName),
            .help = own.own == Own::Format ? FormatHelp() : std::string(own.help),
            .setting = nullptr,
            .own = own.own};
}

std::vector<OptionRow> MakeOptionTable() {
    std::vector<OptionRow> table;
    std::size_t lastCount = 0; // the last count of words
    for (const karvelune_setting* setting = karvelune_setting_next(nullptr); setting != nullptr;
         setting = karvelune_setting_next(setting)) {
        const auto spelling =
            std::find_if(Spellings.begin(), Spellings.end(),
                         [&](const Spelling& s) { return s.setting == setting->name; });
        const bool spelt = spelling != Spellings.end();
        OptionRow option{.shortNames = spelt ? std::string(spelling->shortNames) : "",
                         .longName = Dashes(setting->name),
                         .valueName = "",
                         .help = SettingHelp(*setting),
                         .setting = setting,
                         .own = Own::None};
        if (setting->type != KARVELUNE_TYPE_BOOL)
            option.valueName = spelt && !spelling->valueName.empty() ? spelling->valueName : "N";
        if (IsWordCount(*setting))
            lastCount = table.size();
        table.push_back(std::move(option));
        for (const OwnOption& own : OwnOptions) {
            if (own.after == setting->name)
                table.push_back(OwnRow(own));
        }
    }
    table[lastCount].help += "\n" + std::string(CountNote);
    for (const OwnOption& own : OwnOptions) {
        if (own.after.empty())
            table.push_back(OwnRow(own));
    }
    return table;
}

// A number: decimal digits (after a '-' for a signed setting) within the
// setting's range; its bits, and whether it is negative.
std::pair<std::uint64_t, bool> ReadNumber(const std::string& text, const OptionRow& option) {
    const karvelune_setting& setting = *option.setting;
    const bool isSigned = setting.type != KARVELUNE_TYPE_UINT;
    const char* const end = text.data() + text.size();
    std::uint64_t bits = 0;
    bool read = false, negative = false;
    if (isSigned) {
        std::int64_t value = 0;
        const auto [at, error] = std::from_chars(text.data(), end, value);
        read = error == std::errc() && at == end && value >= setting.least && value <= setting.most;
        bits = static_cast<std::uint64_t>(value);
        negative = value < 0;
    } else {
        const auto [at, error] = std::from_chars(text.data(), end, bits);
        read = error == std::errc() && at == end && bits >= setting.uleast && bits <= setting.umost;
    }
    if (text.empty() || !read)
        throw UsageError(option.Dashed() + ": '" + text + "' is not a number from " +
                         RangeOf(setting));
    return {bits, negative};
}

// A count of words, read as the window reads its count fields; a decimal
// count beyond 32 bits is taken too, at most as large as the setting's
// range (any count that large is over the word limit, or leaves its group
// out).
std::int64_t ReadWords(const std::string& text, const OptionRow& option) {
    std::int32_t count = 0;
    switch (karvelune_count_read(text.c_str(), &count)) {
    case KARVELUNE_OK:
        return count;
    case KARVELUNE_E_RANGE:
        return count < 0 ? option.setting->least : option.setting->most;
    default:
        throw UsageError(option.Dashed() + ": '" + text + "' is not a valid integer value");
    }
}

// An option given, and its value (none for a flag given without "=").
struct Given {
    const OptionRow* option;
    std::optional<std::string> value;
};

// The character of a short option getopt refused: byte `byte` of the
// argument it came in (made valid UTF-8), whole when it begins a character.
std::string ShortOption(unsigned char byte, const std::vector<char*>& argv, int next) {
    for (const int at : {next, next - 1}) {
        if (at < 1 || at >= static_cast<int>(argv.size()) - 1 ||
            argv[static_cast<std::size_t>(at)] == nullptr)
            continue;
        const std::string_view argument = argv[static_cast<std::size_t>(at)];
        if (argument.size() < 2 || argument[0] != '-' || argument[1] == '-')
            continue;
        const std::size_t found = argument.find(static_cast<char>(byte), 1);
        if (found == std::string_view::npos)
            continue;
        std::size_t end = found + 1;
        while (end < argument.size() && Continues(argument[end]))
            ++end;
        return "-" + std::string(argument.substr(found, end - found));
    }
    return "-" + ValidUtf8(std::string(1, static_cast<char>(byte)));
}

// The refusal of a long option getopt did not take: ambiguous, or unknown.
UsageError UnknownLong(std::string_view argument) {
    const std::string name(argument.substr(2, argument.find('=') - 2));
    std::string possibilities;
    int matches = 0;
    for (const OptionRow& option : OptionTable()) {
        if (!name.empty() && option.longName.starts_with(name)) {
            possibilities += " '" + option.Dashed() + "'";
            ++matches;
        }
    }
    if (matches > 1)
        return UsageError("option '--" + name + "' is ambiguous; possibilities:" + possibilities);
    return UsageError("unknown option '" + (name.empty() ? std::string(argument) : "--" + name) +
                      "'");
}

// The options given, in the order given, as getopt_long reads them. Long
// flags take an optional value, so that "--translate=yes" can be refused
// in the program's words.
std::vector<Given> ReadOptions(int argc, const char* const* argv) {
    const std::vector<OptionRow>& table = OptionTable();
    std::vector<option> longs;
    std::string shorts = ":"; // ':' for a missing value, not '?'
    for (std::size_t i = 0; i < table.size(); ++i) {
        const OptionRow& row = table[i];
        longs.push_back({row.longName.c_str(),
                         row.TakesValue() ? required_argument : optional_argument, nullptr,
                         static_cast<int>(256 + i)});
        for (const char letter : row.shortNames)
            shorts += std::string(1, letter) + (row.TakesValue() ? ":" : "");
    }
    longs.push_back({nullptr, 0, nullptr, 0});

    // getopt_long moves the arguments about: a copy of them, read as UTF-8
    // (each part that is not as U+FFFD), so that every message quotes them
    // as valid UTF-8.
    std::vector<std::string> copies;
    for (int at = 0; at < argc; ++at)
        copies.push_back(ValidUtf8(argv[at] != nullptr ? argv[at] : ""));
    std::vector<char*> args;
    for (std::string& copy : copies)
        args.push_back(copy.data());
    args.push_back(nullptr);

    std::vector<Given> given;
    optind = 0; // a fresh start, also when called again in one process
    opterr = 0;
    for (;;) {
        int at = -1;
        const int got = getopt_long(argc, args.data(), shorts.c_str(), longs.data(), &at);
        if (got == -1)
            break;
        // The argument this option came in (for a missing value, the last).
        const std::string_view argument = args[static_cast<std::size_t>(std::max(optind - 1, 0))];
        if (got == '?' || got == ':') {
            const bool isLong = optopt == 0 || optopt >= 256;
            if (got == ':') {
                const OptionRow& row =
                    optopt >= 256
                        ? table[static_cast<std::size_t>(optopt - 256)]
                        : *std::find_if(table.begin(), table.end(), [](const OptionRow& s) {
                              return s.HasShort(static_cast<char>(optopt));
                          });
                throw UsageError((isLong && argument.starts_with("--")
                                      ? row.Dashed()
                                      : "-" + std::string(1, static_cast<char>(optopt))) +
                                 ": a value is missing");
            }
            if (isLong)
                throw UnknownLong(argument);
            throw UsageError("unknown option '" +
                             ShortOption(static_cast<unsigned char>(optopt), args, optind) + "'");
        }
        const OptionRow* row = nullptr;
        if (got >= 256) {
            row = &table[static_cast<std::size_t>(got - 256)];
        } else {
            row = &*std::find_if(table.begin(), table.end(), [&](const OptionRow& s) {
                return s.HasShort(static_cast<char>(got));
            });
        }
        given.push_back(
            {row, optarg != nullptr ? std::optional<std::string>(optarg) : std::nullopt});
    }
    if (optind < argc)
        throw UsageError("unexpected argument '" +
                         std::string(args[static_cast<std::size_t>(optind)]) + "'");
    return given;
}

// A flag takes no value, not even an empty one after "=".
void RefuseValue(const Given& given) {
    if (given.value && !given.value->empty())
        throw UsageError(given.option->Dashed() + ": takes no value, not '" + *given.value + "'");
}

void Set(karvelune_config* config, const karvelune_setting& setting, bool negative,
         std::uint64_t bits) {
    const int code =
        negative ? karvelune_config_set_int(config, setting.name, static_cast<std::int64_t>(bits))
                 : karvelune_config_set_uint(config, setting.name, bits);
    if (code == KARVELUNE_E_MEMORY)
        throw std::bad_alloc();
    if (code != KARVELUNE_OK)
        throw UsageError(karvelune_config_error(config));
}

} // namespace

std::string FormatNames(std::string_view separator) {
    std::string names;
    for (int format = 0; format < karvelune_format_count(); ++format)
        names += (format == 0 ? "" : std::string(separator)) + karvelune_format_name(format);
    return names;
}

const std::vector<OptionRow>& OptionTable() {
    static const std::vector<OptionRow> table = MakeOptionTable();
    return table;
}

std::string OptionOf(std::string_view setting) {
    return "--" + Dashes(setting);
}

std::string RangeOf(const karvelune_setting& setting) {
    if (setting.type == KARVELUNE_TYPE_UINT)
        return std::to_string(setting.uleast) + " to " + std::to_string(setting.umost);
    return std::to_string(setting.least) + " to " + std::to_string(setting.most);
}

std::string DefaultOf(const karvelune_setting& setting) {
    return setting.type == KARVELUNE_TYPE_UINT ? std::to_string(setting.ufallback)
                                               : std::to_string(setting.fallback);
}

bool IsWordCount(const karvelune_setting& setting) {
    return (setting.flags & KARVELUNE_SETTING_WORDS) != 0;
}

Command ParseCommandLine(int argc, const char* const* argv) {
    const std::vector<Given> given = ReadOptions(argc, argv);
    Command command;
    command.config.reset(karvelune_config_new());
    if (!command.config)
        throw std::bad_alloc();
    // The last value given of each option.
    const auto last = [&](const OptionRow& option) -> const Given* {
        const Given* found = nullptr;
        for (const Given& g : given) {
            if (g.option == &option)
                found = &g;
        }
        return found;
    };
    // The numbers first, then the flags, then the counts of words, each in
    // the table's order: a command line with several faults is told the
    // first of them.
    for (const OptionRow& option : OptionTable()) {
        const Given* value = last(option);
        if (value == nullptr || !option.TakesValue())
            continue;
        if (option.own == Own::Format) {
            const int format = karvelune_format_find(value->value->c_str());
            if (format < 0)
                throw UsageError(option.Dashed() + ": '" + *value->value + "' is not one of " +
                                 FormatNames());
            command.format = format;
        } else if (!IsWordCount(*option.setting)) {
            const auto [bits, negative] = ReadNumber(*value->value, option);
            Set(command.config.get(), *option.setting, negative, bits);
        }
    }
    for (const OptionRow& option : OptionTable()) {
        if (option.TakesValue())
            continue;
        for (const Given& g : given) {
            if (g.option == &option)
                RefuseValue(g);
        }
        if (last(option) == nullptr)
            continue;
        if (option.setting != nullptr)
            Set(command.config.get(), *option.setting, false, 1);
        else if (option.own == Own::PrintSeed)
            command.printSeed = true;
        else if (command.request == Request::Run) // the first in the table's order wins
            command.request = option.own == Own::Help ? Request::Help : Request::Version;
    }
    if (command.request != Request::Run)
        return command;
    for (const OptionRow& option : OptionTable()) {
        const Given* value = last(option);
        if (value != nullptr && option.setting != nullptr && IsWordCount(*option.setting)) {
            const std::int64_t count = ReadWords(*value->value, option);
            Set(command.config.get(), *option.setting, count < 0,
                static_cast<std::uint64_t>(count));
        }
    }
    return command;
}

std::string VersionText() {
    return "karvelune-names " + std::string(karvelune_version()) + "\n";
}

std::string HelpText() {
    std::string text = "Usage: karvelune-names [OPTION]...\n"
                       "Makes up Alsatian-style village names, as many as asked, one after "
                       "another.\n\n";
    for (const OptionRow& option : OptionTable()) {
        std::string names = "  ";
        if (option.shortNames.empty())
            names.append("    ");
        for (const char letter : option.shortNames)
            names.append("-").append(1, letter).append(", ");
        names.append(option.Dashed());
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
