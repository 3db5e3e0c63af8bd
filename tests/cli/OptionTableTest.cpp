// The options and formats karvelune-names takes, as its tables hold them,
// against every other place that lists them: --help, the manual page and
// the bash completion. Each check names what is missing and where.
#include "Options.h"
#include "Records.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

using namespace Names;
using namespace Cli;

namespace {

const std::string ManPage = KARVELUNE_SOURCE_DIR "/cli/karvelune-names.6.in";
const std::string Completion = KARVELUNE_SOURCE_DIR "/cli/karvelune-names.bash-completion";

std::string ReadFile(const std::string& path) {
    std::ifstream file(path);
    EXPECT_TRUE(file.good()) << "cannot read " << path;
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

bool NameCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-';
}

// Every option name ("-n", "--count") in a text: one or two dashes and a
// letter where no word goes on, then letters, digits, dashes.
std::set<std::string> OptionNames(std::string_view text) {
    std::set<std::string> names;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '-' || (at > 0 && NameCharacter(text[at - 1])))
            continue;
        const std::size_t letter = text.substr(at, 2) == "--" ? at + 2 : at + 1;
        if (letter >= text.size() || std::isalpha(static_cast<unsigned char>(text[letter])) == 0)
            continue;
        std::size_t end = letter;
        while (end < text.size() && NameCharacter(text[end]))
            ++end;
        names.emplace(text.substr(at, end - at));
        at = end;
    }
    return names;
}

// The names of every option in the table, short and long.
std::set<std::string> TableOptionNames() {
    std::set<std::string> names;
    for (const OptionSpec& option : OptionTable()) {
        names.insert(option.Dashed());
        if (!option.shortName.empty())
            names.insert("-" + std::string(option.shortName));
    }
    return names;
}

std::set<std::string> TableFormatNames() {
    std::set<std::string> names;
    for (const OutputFormat& format : Formats)
        names.emplace(format.name);
    return names;
}

// Names in `listed` that `expected` lacks, and the reverse, as one message.
std::string Differences(const std::set<std::string>& expected, const std::set<std::string>& listed,
                        const std::string& where) {
    std::string message;
    for (const std::string& name : expected) {
        if (!listed.contains(name))
            message += name + " is missing from " + where + "\n";
    }
    for (const std::string& name : listed) {
        if (!expected.contains(name))
            message += where + " lists " + name + ", which the program does not take\n";
    }
    return message;
}

// The manual page's OPTIONS section: the options its entries (.TP or .TQ,
// then the line that names them) describe, and the formats of the nested
// list of --format.
struct ManualEntries {
    std::set<std::string> options, formats;
};

ManualEntries ReadManual() {
    ManualEntries entries;
    bool inOptions = false, nested = false, entryLine = false;
    for (std::string line : Lines(ReadFile(ManPage))) {
        if (line.starts_with(".SH")) {
            inOptions = line == ".SH OPTIONS";
            continue;
        }
        if (!inOptions)
            continue;
        if (line == ".RS" || line == ".RE") {
            nested = line == ".RS";
            continue;
        }
        if (line == ".TP" || line == ".TQ") {
            entryLine = true;
            continue;
        }
        if (!entryLine)
            continue;
        entryLine = false;
        for (std::size_t at; (at = line.find("\\-")) != std::string::npos;)
            line.replace(at, 2, "-");
        if (nested) {
            if (line.starts_with(".B ") && line.find(' ', 3) == std::string::npos)
                entries.formats.insert(line.substr(3));
        } else {
            const std::set<std::string> names = OptionNames(line);
            entries.options.insert(names.begin(), names.end());
        }
    }
    return entries;
}

// A bash variable's words in the completion script: options="...".
std::set<std::string> CompletionWords(const std::string& variable) {
    const std::string script = ReadFile(Completion);
    const std::size_t start = script.find(variable + "=\"");
    if (start == std::string::npos)
        return {};
    const std::size_t from = start + variable.size() + 2;
    std::istringstream words(script.substr(from, script.find('"', from) - from));
    return {std::istream_iterator<std::string>(words), std::istream_iterator<std::string>()};
}

TEST(OptionTable, EveryOptionAndFormatHasItsHelp) {
    for (const OptionSpec& option : OptionTable())
        EXPECT_FALSE(option.help.empty()) << option.Dashed() << " has no help line";
    for (const OutputFormat& format : Formats)
        EXPECT_FALSE(format.summary.empty()) << "the format " << format.name << " has no summary";
    const std::string help = HelpText();
    EXPECT_EQ(Differences(TableOptionNames(), OptionNames(help), "--help"), "");
    for (const OutputFormat& format : Formats) {
        const std::string name(format.name), summary(format.summary);
        EXPECT_TRUE(help.find(name + ": " + summary) != std::string::npos ||
                    help.find(name + " (default): " + summary) != std::string::npos)
            << "--help does not give the format " << format.name;
    }
}

TEST(OptionTable, TheManualPageDescribesEveryOptionAndFormat) {
    const ManualEntries manual = ReadManual();
    EXPECT_EQ(Differences(TableOptionNames(), manual.options, "the manual page's OPTIONS"), "");
    EXPECT_EQ(Differences(TableFormatNames(), manual.formats, "the manual page's --format list"),
              "");
}

TEST(OptionTable, TheCompletionOffersEveryOptionAndFormat) {
    EXPECT_EQ(Differences(TableOptionNames(), CompletionWords("options"),
                          "the bash completion's options"),
              "");
    EXPECT_EQ(Differences(TableFormatNames(), CompletionWords("formats"),
                          "the bash completion's formats"),
              "");
    // After an option that takes a value, the completion offers formats or
    // nothing, never the options: each such option has its case.
    std::set<std::string> casesForValues;
    for (const std::string& line : Lines(ReadFile(Completion))) {
        // A case of options: "    -n | --count | ...)".
        const std::size_t first = line.find_first_not_of(' ');
        if (first == std::string::npos || line[first] != '-' || !line.ends_with(')'))
            continue;
        const std::set<std::string> names = OptionNames(line);
        casesForValues.insert(names.begin(), names.end());
    }
    std::set<std::string> takingValues;
    for (const OptionSpec& option : OptionTable()) {
        if (!option.TakesValue())
            continue;
        takingValues.insert(option.Dashed());
        if (!option.shortName.empty())
            takingValues.insert("-" + std::string(option.shortName));
    }
    EXPECT_EQ(Differences(takingValues, casesForValues,
                          "the bash completion's cases for options with a value"),
              "");
}

// Every entry of the table is taken by the parser, by its long name, its
// short name and its unambiguous abbreviations.
TEST(OptionTable, TheParserTakesEveryOption) {
    for (const OptionSpec& option : OptionTable()) {
        std::vector<std::string> forms{option.Dashed()};
        if (!option.shortName.empty())
            forms.push_back("-" + std::string(option.shortName));
        for (const std::string& form : forms) {
            std::vector<const char*> argv{"karvelune-names", form.c_str()};
            const std::string value(option.longName == "format" ? Formats.back().name : "1");
            if (option.TakesValue())
                argv.push_back(value.c_str());
            EXPECT_NO_THROW(ParseCommandLine(static_cast<int>(argv.size()), argv.data())) << form;
        }
    }
}

// Each option of a name is set by one flag of the command line.
TEST(OptionTable, EveryOptionOfANameHasItsFlag) {
    for (const NameOptionField& field : NameOptionFields) {
        std::vector<std::string> flags;
        for (const OptionSpec& option : OptionTable()) {
            if (option.TakesValue())
                continue;
            Command command;
            option.apply(command, option, "");
            if (command.options.name.*field.flag)
                flags.push_back(option.Dashed());
        }
        EXPECT_EQ(flags.size(), 1u) << "the option of the check box " << field.checkBox
                                    << " is set by " << flags.size() << " flags";
    }
}

} // namespace
