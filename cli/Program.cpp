#include "Program.h"

#include "Generate.h"
#include "Options.h"

#include <string>
#include <string_view>

namespace Cli {
using namespace Names;

namespace {

// One line, whatever the texts it quotes: control characters are shown as
// escapes (\n, \x1B).
std::string OneLine(std::string_view message) {
    std::string line;
    for (const char c : message) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7F) {
            line += c;
        } else if (c == '\n') {
            line += "\\n";
        } else if (c == '\r') {
            line += "\\r";
        } else if (c == '\t') {
            line += "\\t";
        } else {
            constexpr std::string_view Hex = "0123456789ABCDEF";
            line += {'\\', 'x', Hex[byte >> 4], Hex[byte & 0xF]};
        }
    }
    return line;
}

void Report(ByteSink& err, const std::string& message) {
    try {
        err.Write("karvelune-names: " + OneLine(message) + "\n");
    } catch (const std::exception&) {
        // Nowhere left to say it; the exit status still tells.
    }
}

} // namespace

int RunProgram(int argc, const char* const* argv, ByteSink& out, ByteSink& err, bool flushEachName,
               std::size_t bufferSize) {
    try {
        const Command command = ParseCommandLine(argc, argv);
        OutputBuffer buffer(out, bufferSize);
        if (command.request != Request::Run) {
            buffer.Append(command.request == Request::Help ? HelpText() : VersionText());
            buffer.Flush();
            return 0;
        }
        const CliOptions& options = command.options;
        const Plan plan = MakePlan(options, options.seed ? *options.seed : FreshSeed());
        if (options.printSeed)
            err.Write("seed: " + std::to_string(plan.seed) + "\n");
        Generate(plan, options.format, buffer, flushEachName);
        return 0;
    } catch (const UsageError& error) {
        Report(err, std::string(error.what()) + " (see --help)");
        return 2;
    } catch (const OutputClosed&) {
        return 0;
    } catch (const RunError& error) {
        Report(err, error.what());
        return 1;
    } catch (const WriteError& error) {
        Report(err, error.what());
        return 1;
    } catch (const std::bad_alloc&) {
        Report(err, std::string(OutOfMemory));
        return 1;
    }
}

} // namespace Cli
