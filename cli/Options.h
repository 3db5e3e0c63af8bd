// The command line of karvelune-names: GNU-style options into settings.
#pragma once

#include "Composer.h"
#include "Writers.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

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
    RecordFields fields;                // --translate, --letters
    bool fourtz = false;                // --rude
    Format format = Format::Text;
    bool unique = false;
    std::optional<std::uint64_t> minLetters, maxLetters;
};

enum class Request { Run, Help, Version };

struct Command {
    Request request = Request::Run;
    CliOptions options;
};

// Reads the arguments (argv[0] is the program's name). Count texts stay
// texts here; they are read as the window reads them when the run starts.
// Throws UsageError.
Command ParseCommandLine(int argc, const char* const* argv);

std::string HelpText();
std::string VersionText();
