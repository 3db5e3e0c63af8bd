// The module of the download worker and of the npm package: the C library
// (karvelune.h), whose functions it exports, with one of its own for the
// script (web/npm/core.js): the table of settings as one text. Nothing thrown
// crosses into the script: the library throws nothing, and the text is made
// under a catch.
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
