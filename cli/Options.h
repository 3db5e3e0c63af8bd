// The command line of karvelune-names: GNU-style options (getopt_long) into
// the library's settings. Every option is one entry of OptionTable(): the
// library's settings, each under its name with dashes (min_letters is
// --min-letters), with the program's own options among them. The parser,
// --help, the manual page's options and the shell completions are all made
// from the table.
#pragma once

#include "karvelune.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Cli {

// Bad usage: a bad option or value. Exit status 2, with a hint to --help.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The program's own options, which are no setting of the names.
enum class Own { None, PrintSeed, Format, Help, Version };

struct OptionRow {
    std::string shortNames;                     // "n"; "Vv" for -V and -v; empty for none
    std::string longName;                       // "count"
    std::string valueName;                      // "N"; empty for a flag
    std::string help;                           // its lines in --help, without their indent
    const karvelune_setting* setting = nullptr; // the library's setting it sets, if any
    Own own = Own::None;

    bool TakesValue() const { return !valueName.empty(); }
    bool HasShort(char letter) const { return shortNames.find(letter) != std::string::npos; }
    // "--count", as messages name the option.
    std::string Dashed() const { return "--" + longName; }
};

// The options in the order --help lists them.
const std::vector<OptionRow>& OptionTable();
// The format names in the library's order, `separator` between them:
// "text, list, csv, jsonl".
std::string FormatNames(std::string_view separator = ", ");
// The option of a setting, as the command line spells it: "--min-letters".
std::string OptionOf(std::string_view setting);
// A number setting's range, "0 to 18446744073709551615", and its default.
std::string RangeOf(const karvelune_setting& setting);
std::string DefaultOf(const karvelune_setting& setting);
// Whether a setting is a word count, which the program reads as the window
// reads its count fields.
bool IsWordCount(const karvelune_setting& setting);

struct ConfigFree {
    void operator()(karvelune_config* config) const { karvelune_config_free(config); }
};
using Config = std::unique_ptr<karvelune_config, ConfigFree>;

enum class Request { Run, Help, Version };

struct Command {
    Request request = Request::Run;
    Config config;
    int format = 0; // the first of the library's formats
    bool printSeed = false;
};

// Reads the arguments (argv[0] is the program's name) into settings, as
// getopt_long reads them: unambiguous abbreviations of long options,
// grouped short options, --opt=value. Count texts are read as the window
// reads them. Throws UsageError.
Command ParseCommandLine(int argc, const char* const* argv);

std::string HelpText();
std::string VersionText();

} // namespace Cli
