// A count as a text, read the way the window reads its count fields: the
// library's own reader, behind karvelune_count_read.
#pragma once

#include "karvelune.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

namespace Settings {

namespace CountTextDetail {

constexpr std::optional<std::uint32_t> HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return static_cast<std::uint32_t>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<std::uint32_t>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return static_cast<std::uint32_t>(c - 'A' + 10);
    return std::nullopt;
}

// One to eight hexadecimal digits, their 32 bits taken as a signed value.
constexpr int ReadHex(std::string_view digits, std::int32_t& out) {
    if (digits.empty() || digits.size() > 8)
        return KARVELUNE_E_SYNTAX;
    std::uint32_t bits = 0;
    for (const char c : digits) {
        const auto digit = HexDigit(c);
        if (!digit)
            return KARVELUNE_E_SYNTAX;
        bits = bits << 4 | *digit;
    }
    out = static_cast<std::int32_t>(bits); // two's complement, as the field means it
    return KARVELUNE_OK;
}

// An optional sign and decimal digits; beyond the 32-bit range, the nearest
// bound and KARVELUNE_E_RANGE.
constexpr int ReadDecimal(std::string_view text, std::int32_t& out) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
        return KARVELUNE_E_SYNTAX;
    // The magnitude in 64 bits, held at the first value past the range, so
    // that any number of digits (leading zeros too) is read.
    constexpr std::int64_t limit = std::int64_t{1} << 31;
    std::int64_t magnitude = 0;
    for (const char c : text)
        magnitude = std::min(magnitude * 10 + (c - '0'), limit + 1);
    if (magnitude > limit || (!negative && magnitude == limit)) {
        out = negative ? INT32_MIN : INT32_MAX;
        return KARVELUNE_E_RANGE;
    }
    out = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
    return KARVELUNE_OK;
}

} // namespace CountTextDetail

// Leading spaces, then an optional sign and decimal digits, or "$", "x" or
// "0x" and one to eight hexadecimal digits. Returns KARVELUNE_OK with the
// value in `out`, KARVELUNE_E_RANGE (the nearest 32-bit bound in `out`) or
// KARVELUNE_E_SYNTAX (`out` left as it was).
constexpr int ReadCountText(std::string_view text, std::int32_t& out) {
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    if (text.starts_with('$') || text.starts_with('x'))
        return CountTextDetail::ReadHex(text.substr(1), out);
    if (text.starts_with("0x"))
        return CountTextDetail::ReadHex(text.substr(2), out);
    return CountTextDetail::ReadDecimal(text, out);
}

} // namespace Settings
