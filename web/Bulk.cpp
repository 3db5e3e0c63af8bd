// The download worker's module: karvelune-names itself, run on the arguments
// the download panel builds, its two outputs handed to the worker's script as
// they are written. Nothing thrown crosses into the script. The npm package
// is this module too: it calls the C library (karvelune.h) and kv_fill.
#include "Program.h"
#include "karvelune.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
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

// A batch of a stream's records in one call, so that the script does not
// cross into the module twice for each name: draws names of `stream` into
// `*name` and writes each one's record (karvelune_format_record with
// `settings` and `format`) after the fill[1] bytes already in `buffer`, until
// `most` names are written or the buffer holds `enough` bytes. fill[0] gets
// the names written and fill[1] the bytes used. A drawn name whose record
// does not fit in the `size` bytes of `buffer` stays in `*name`, unwritten,
// and fill[2] gets its record's length (0 when there is none): the script
// makes room and writes it. Returns karvelune_next's last answer: 1 (stopped
// at `most`, `enough` or a record too large), 0 (the stream has given all
// its names) or -1 (a fault, see karvelune_error).
extern "C" EMSCRIPTEN_KEEPALIVE int kv_fill(karvelune_stream* stream,
                                            const karvelune_settings* settings, int format,
                                            karvelune_name* name, char* buffer, std::size_t size,
                                            std::size_t enough, std::uint32_t most,
                                            std::uint32_t* fill) {
    std::uint32_t written = 0;
    std::size_t used = fill[1];
    fill[2] = 0;
    int got = 1;
    while (written < most && used < enough) {
        got = karvelune_next(stream, name);
        if (got <= 0)
            break;
        const std::ptrdiff_t length =
            karvelune_format_record(settings, format, name, buffer + used, size - used);
        if (length < 0) {
            got = -1;
            break;
        }
        if (static_cast<std::size_t>(length) >= size - used) {
            fill[2] = static_cast<std::uint32_t>(length);
            break;
        }
        used += static_cast<std::size_t>(length);
        ++written;
    }
    fill[0] = written;
    fill[1] = static_cast<std::uint32_t>(used);
    return got;
}
