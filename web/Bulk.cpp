// The module of the download worker and of the npm package: the C library
// (karvelune.h), whose functions it exports, with two of its own for the
// script (web/npm/core.js): the table of settings as one text, and a batch of
// a stream's records written in one call. Nothing thrown crosses into the
// script: the library throws nothing, and the text is made under a catch.
#include "karvelune.h"

#include <emscripten/emscripten.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

std::string Table;

// A 64-bit value in decimal, as the setting's type reads it.
std::string Decimal(const karvelune_setting& setting, std::int64_t value,
                    std::uint64_t unsignedValue) {
    return setting.type == KARVELUNE_TYPE_UINT ? std::to_string(unsignedValue)
                                               : std::to_string(value);
}

} // namespace

// The table of settings, as karvelune_setting_next lists it: a line for each
// setting, its fields ended by tabs: name, type (karvelune_type), flags,
// least, most, default (in decimal, as its type reads them) and description.
// Null when memory is short.
extern "C" EMSCRIPTEN_KEEPALIVE const char* kv_settings() {
    try {
        if (Table.empty()) {
            for (const karvelune_setting* s = karvelune_setting_next(nullptr); s != nullptr;
                 s = karvelune_setting_next(s)) {
                Table.append(s->name)
                    .append("\t")
                    .append(std::to_string(static_cast<int>(s->type)))
                    .append("\t")
                    .append(std::to_string(s->flags))
                    .append("\t")
                    .append(Decimal(*s, s->least, s->uleast))
                    .append("\t")
                    .append(Decimal(*s, s->most, s->umost))
                    .append("\t")
                    .append(Decimal(*s, s->fallback, s->ufallback))
                    .append("\t")
                    .append(s->description)
                    .append("\n");
            }
        }
        return Table.c_str();
    } catch (...) {
        Table.clear();
        return nullptr;
    }
}

// A batch of a stream's records in one call, so that the script does not
// cross into the module twice for each name: draws names of `stream` into
// `*name` and writes each one's record (karvelune_config_format_record with
// `config` and `format`) after the fill[1] bytes already in `buffer`, until
// `most` names are written or the buffer holds `enough` bytes. fill[0] gets
// the names written and fill[1] the bytes used. A drawn name whose record
// does not fit in the `size` bytes of `buffer` stays in `*name`, unwritten,
// and fill[2] gets its record's length (0 when there is none): the script
// makes room and writes it. Returns karvelune_next's last answer: 1 (stopped
// at `most`, `enough` or a record too large), 0 (the stream has given all
// its names) or -1 (a fault, see karvelune_error).
extern "C" EMSCRIPTEN_KEEPALIVE int kv_fill(karvelune_stream* stream,
                                            const karvelune_config* config, int format,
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
            karvelune_config_format_record(config, format, name, buffer + used, size - used);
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
