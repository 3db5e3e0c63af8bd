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

// Shows the script the names just written, for its progress bar only.
EM_JS(void, kv_written, (const char* data, std::size_t size),
      { Module["onWritten"](HEAPU8.subarray(data, data + size)); });

namespace {

// The names, gathered in large blocks: each block costs the script one call
// and the browser one copy into the file, where every write of the program's
// own buffer would cost a copy of its own.
class NameSink final : public ByteSink {
  public:
    static constexpr std::size_t BlockSize = 8 << 20;

    void Write(std::string_view bytes) override {
        kv_written(bytes.data(), bytes.size());
        if (block_.capacity() < BlockSize)
            block_.reserve(BlockSize);
        while (!bytes.empty()) {
            const std::size_t part = std::min(bytes.size(), BlockSize - block_.size());
            block_.append(bytes.substr(0, part));
            bytes.remove_prefix(part);
            if (block_.size() == BlockSize)
                Flush();
        }
    }
    // Hands the rest of the names to the script.
    void Flush() {
        if (!block_.empty())
            kv_write(block_.data(), block_.size(), 1);
        block_.clear();
    }

  private:
    std::string block_;
};

class MessageSink final : public ByteSink {
  public:
    void Write(std::string_view bytes) override { kv_write(bytes.data(), bytes.size(), 2); }
};

} // namespace

// karvelune-names' exit status for these arguments (argv[0] the program's
// name).
extern "C" EMSCRIPTEN_KEEPALIVE int kv_run(int argc, const char* const* argv) {
    MessageSink err;
    try {
        NameSink out;
        const int status = RunProgram(argc, argv, out, err, false);
        out.Flush();
        return status;
    } catch (...) {
        try {
            err.Write("karvelune-names: the run failed\n");
        } catch (...) {
        }
        return 1;
    }
}
