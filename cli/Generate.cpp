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
    karvelune_name name;
    int got = 0;
    while ((got = karvelune_next(stream, &name)) > 0) {
        Put(out, [&](char* at, std::size_t size) {
            return karvelune_config_format_record(config, format, &name, at, size);
        });
        if (flushEachName)
            out.Flush();
    }
    out.Flush();
    if (got < 0) {
        if (karvelune_error_code(stream) == KARVELUNE_E_MEMORY)
            throw std::bad_alloc();
        throw RunFailed(karvelune_error(stream));
    }
}

} // namespace Cli
