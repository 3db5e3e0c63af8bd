// The download worker's module: karvelune-names itself, run on the arguments
// the download panel builds, its two outputs handed to the worker's script as
// they are written. Nothing thrown crosses into the script.
#include "Program.h"

#include <emscripten/emscripten.h>

#include <cstddef>
#include <string_view>

using namespace Cli;

// Hands bytes of output `stream` (1 the names, 2 the messages) to the script.
EM_JS(void, kv_write, (const char* data, std::size_t size, int stream),
      { Module["onBytes"](HEAPU8.subarray(data, data + size), stream); });

namespace {

class ScriptSink final : public ByteSink {
  public:
    explicit ScriptSink(int stream) : stream_(stream) {}
    void Write(std::string_view bytes) override { kv_write(bytes.data(), bytes.size(), stream_); }

  private:
    int stream_;
};

} // namespace

// karvelune-names' exit status for these arguments (argv[0] the program's
// name).
extern "C" EMSCRIPTEN_KEEPALIVE int kv_run(int argc, const char* const* argv) {
    ScriptSink out(1), err(2);
    try {
        return RunProgram(argc, argv, out, err, false);
    } catch (...) {
        try {
            err.Write("karvelune-names: the run failed\n");
        } catch (...) {
        }
        return 1;
    }
}
