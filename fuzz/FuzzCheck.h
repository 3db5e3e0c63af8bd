// What the fuzz targets share: reporting a broken property.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

// Shows a text with its unprintable bytes escaped.
inline std::string Printable(std::string_view text) {
    std::string shown;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && c != '\\') {
            shown += c;
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            shown += escaped;
        }
    }
    return shown;
}

// A broken property aborts; libFuzzer then keeps the input as a crash.
inline void Require(bool holds, std::string_view what, std::string_view detail = {}) {
    if (holds)
        return;
    std::fprintf(stderr, "broken: %.*s\n  %s\n", static_cast<int>(what.size()), what.data(),
                 Printable(detail).c_str());
    std::abort();
}
