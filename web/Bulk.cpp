// The download worker's module: karvelune-names itself, run on the arguments
// the download panel builds, its two outputs handed to the worker's script as
// they are written. Nothing thrown crosses into the script.
#include "Program.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

using namespace Cli;

// Hands bytes of output `stream` (1 the names, 2 the messages) to the script,
// which keeps them.
EM_JS(void, kv_write, (const char* data, std::size_t size, int stream),
      { Module["onBytes"](HEAPU8.subarray(data, data + size), stream); });

namespace {

// The names are written straight into the program's output buffer, as large
// as the script asks: each full buffer costs the script one call, with no
// copy on this side.
class NameSink final : public ByteSink {
  public:
    void Write(std::string_view bytes) override { kv_write(bytes.data(), bytes.size(), 1); }
};

class MessageSink final : public ByteSink {
  public:
    void Write(std::string_view bytes) override { kv_write(bytes.data(), bytes.size(), 2); }
};

} // namespace

// karvelune-names' exit status for these arguments (argv[0] the program's
// name), its names handed over in blocks of `blockSize` bytes.
extern "C" EMSCRIPTEN_KEEPALIVE int kv_run(int argc, const char* const* argv,
                                           std::size_t blockSize) {
    MessageSink err;
    try {
        NameSink out;
        return RunProgram(argc, argv, out, err, false, std::max<std::size_t>(blockSize, 1));
    } catch (...) {
        try {
            err.Write("karvelune-names: the run failed\n");
        } catch (...) {
        }
        return 1;
    }
}
