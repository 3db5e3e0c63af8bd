// The command line of karvelune-names: GNU-style options into settings.
// Every option is one entry of OptionTable(): its names, its value's name,
// its help line and what it sets; the parser and --help are made from the
// table, and a test checks the manual page and the completion against it.
#pragma once

#include "Composer.h"
#include "Records.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Cli {
using namespace Names;

// Bad usage: a bad option or value. Exit status 2, with a hint to --help.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct CliOptions {
    std::uint64_t count = 1;
    std::optional<std::uint64_t> seed; // none: drawn afresh
    bool printSeed = false;
    CountTexts counts = StartingCounts; // as the window opens
    NameOptions name;                   // --translate, --rude, --letters
    Format format = 0;                  // the first of Formats
    bool unique = false;
    std::optional<std::uint64_t> minLetters, maxLetters;
};

enum class Request { Run, Help, Version };

struct Command {
    Request request = Request::Run;
    CliOptions options;
};

struct OptionSpec {
    std::string_view shortName; // "n", or empty
    std::string longName;       // "count"
    std::string_view valueName; // "N"; empty for a flag
    std::string help;           // its lines in --help, without their indent
    // What it sets, from its value (empty for a flag); throws UsageError.
    std::function<void(Command& command, const OptionSpec& option, const std::string& value)> apply;

    bool TakesValue() const { return !valueName.empty(); }
    // "--count", as messages name the option.
    std::string Dashed() const { return "--" + longName; }
};

// The options in the order --help lists them.
const std::vector<OptionSpec>& OptionTable();

// Reads the arguments (argv[0] is the program's name). Unambiguous
// abbreviations of long options are taken, as GNU programs take them. Count
// texts stay texts here; they are read as the window reads them when the run
// starts. Throws UsageError.
Command ParseCommandLine(int argc, const char* const* argv);

std::string HelpText();
std::string VersionText();

} // namespace Cli
