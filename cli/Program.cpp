#include "Program.h"

#include "Generate.h"
#include "Options.h"

#include <memory>
#include <string>
#include <string_view>

namespace Cli {

namespace {

// One line, whatever the texts it quotes: control characters are shown as
// escapes (\n, \x1B).
std::string OneLine(std::string_view message) {
    std::string line;
    for (const char c : message) {
        // Unsigned, so that bytes from 0x80 up, the parts of UTF-8 characters, pass the test below
        // and stay whole; as a signed char they would be negative.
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
    // The line is built inside the try, so running out of memory there is swallowed like a failed
    // write.
    try {
        err.Write("karvelune-names: " + OneLine(message) + "\n");
    } catch (const std::exception&) {
        // Nowhere left to say it; the exit status still tells.
    }
}

struct StreamClose {
    void operator()(karvelune_stream* stream) const { karvelune_close(stream); }
};

// The word limit in the program's words, which are the window's.
std::string WordLimitMessage() {
    return "Hopla, doucement ! Pas plus de " + std::to_string(KARVELUNE_MAX_WORDS) +
           " mol en tout, sinon le village il déborde de partout !";
}

// Opens the run's stream; the library's refusals in the program's words:
// its settings named as its options, the word limit as the window says it.
std::unique_ptr<karvelune_stream, StreamClose> Open(karvelune_config* config) {
    std::unique_ptr<karvelune_stream, StreamClose> stream(karvelune_config_open(config));
    if (stream)
        return stream;
    const std::string_view setting = karvelune_config_error_setting(config);
    switch (karvelune_config_code(config)) {
    case KARVELUNE_E_TOO_LONG:
        throw UsageError(WordLimitMessage());
    case KARVELUNE_E_CONFLICT:
        throw UsageError(OptionOf("min_letters") + " is above " + OptionOf("max_letters"));
    case KARVELUNE_E_MEMORY:
        throw std::bad_alloc();
    default:
        throw RunFailed(setting.empty()
                            ? std::string(karvelune_config_error(config))
                            : OptionOf(setting) + ": " + karvelune_config_error_reason(config));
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
        const auto stream = Open(command.config.get());
        // A seed that cannot be told does not cost the names: they are
        // written, and the exit status says the seed was lost.
        bool seedLost = false;
        if (command.printSeed) {
            try {
                err.Write("seed: " + std::to_string(karvelune_seed(stream.get())) + "\n");
            } catch (const OutputClosed&) {
                seedLost = true;
            } catch (const WriteError&) {
                seedLost = true;
            }
        }
        try {
            Generate(command.config.get(), stream.get(), command.format, buffer, flushEachName);
        } catch (const OutputClosed&) {
            // The reader went away: a normal end.
        }
        return seedLost ? 1 : 0;
    } catch (const UsageError& error) {
        Report(err, std::string(error.what()) + " (see --help)");
        return 2;
    } catch (const OutputClosed&) {
        return 0;
    } catch (const RunFailed& error) {
        Report(err, error.what());
        return 1;
    } catch (const WriteError& error) {
        Report(err, error.what());
        return 1;
    } catch (const std::bad_alloc&) {
        Report(err, "out of memory");
        return 1;
    }
}

} // namespace Cli
