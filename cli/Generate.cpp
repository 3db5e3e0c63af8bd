#include "Generate.h"

#include "Program.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace Cli {

namespace {

// Writes one record in place with `write(out, size)`, which writes as
// snprintf does and returns the whole length (-1 for none): when it does
// not fit, again after a flush, or into a string of its own when it is
// larger than the whole buffer.
template <class Write> void Put(OutputBuffer& out, Write write) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        const std::ptrdiff_t length = write(out.Free(), out.Room());
        if (length < 0)
            throw RunFailed("a record could not be written");
        if (static_cast<std::size_t>(length) < out.Room()) {
            out.Commit(static_cast<std::size_t>(length));
            return;
        }
        if (attempt == 0)
            out.Flush();
        else {
            std::string large(static_cast<std::size_t>(length) + 1, '\0');
            write(large.data(), large.size());
            out.Append(std::string_view(large.data(), static_cast<std::size_t>(length)));
        }
    }
}

} // namespace

void Generate(const karvelune_config* config, karvelune_stream* stream, int format,
              OutputBuffer& out, bool flushEachName) {
    Put(out, [&](char* at, std::size_t size) {
        return karvelune_config_format_header(config, format, at, size);
    });
    int got = 1;
    if (flushEachName) {
        // A name at a time, each written as soon as it is made.
        karvelune_name name;
        while ((got = karvelune_next(stream, &name)) > 0) {
            Put(out, [&](char* at, std::size_t size) {
                return karvelune_config_format_record(config, format, &name, at, size);
            });
            out.Flush();
        }
    } else {
        // As many records as the buffer's room takes, written by the library
        // straight into it.
        for (;;) {
            std::size_t needed = 0;
            const std::ptrdiff_t written =
                karvelune_write(stream, config, format, out.Free(), out.Room(), &needed);
            if (written < 0) {
                got = -1;
                break;
            }
            if (written > 0) {
                out.Commit(static_cast<std::size_t>(written));
                continue;
            }
            if (needed == 0)
                break; // every name written
            if (out.Room() < out.Size()) {
                out.Flush();
                continue;
            }
            // One record larger than the whole buffer: a string of its own.
            std::string large(needed, '\0');
            const std::ptrdiff_t alone =
                karvelune_write(stream, config, format, large.data(), large.size(), &needed);
            if (alone < 0) {
                got = -1;
                break;
            }
            out.Append(std::string_view(large.data(), static_cast<std::size_t>(alone)));
        }
    }
    out.Flush();
    if (got < 0) {
        if (karvelune_error_code(stream) == KARVELUNE_E_MEMORY)
            throw std::bad_alloc();
        throw RunFailed(karvelune_error(stream));
    }
}

} // namespace Cli
