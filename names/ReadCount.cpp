/*
 * Turns a count field's text into a signed 32-bit integer or throws. Parse skips leading spaces
 * and picks the base by prefix; the helpers report failure as an empty optional, which ReadCount
 * turns into the exception, quoting the text with its spaces.
 */
#include "ReadCount.h"

#include "Exception.h"

#include <algorithm>
#include <optional>
#include <string>

namespace Names {

namespace {

std::optional<int> HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return std::nullopt;
}

std::optional<std::int32_t> ParseHex(std::string_view digits) {
    // Eight digits fill the 32 bits exactly, so the shift below never pushes one out; leading
    // zeros count towards the eight.
    if (digits.empty() || digits.size() > 8)
        return std::nullopt;
    std::uint32_t bits = 0;
    for (const char c : digits) {
        const auto digit = HexDigit(c);
        if (!digit)
            return std::nullopt;
        bits = bits << 4 | static_cast<std::uint32_t>(*digit);
    }
    return static_cast<std::int32_t>(bits); // two's complement, as the field means it
}

std::optional<std::int32_t> ParseDecimal(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // A lone sign or an empty field fails here instead of reading as 0.
    if (text.empty())
        return std::nullopt;
    // Accumulate the magnitude in 64 bits and stop as soon as it can no
    // longer fit, so that any number of leading zeros is still fine.
    constexpr std::int64_t limit = std::int64_t{1} << 31;
    std::int64_t magnitude = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > limit)
            return std::nullopt;
    }
    // 2^31 fits only when negated: "-2147483648" passes, "2147483648" fails.
    if (!negative && magnitude == limit)
        return std::nullopt;
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

std::optional<std::int32_t> Parse(std::string_view text) {
    // For spaces alone the search gives npos; the minimum cuts that to the size, leaving an empty
    // text that ParseDecimal refuses.
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    if (text.starts_with('$') || text.starts_with('x'))
        return ParseHex(text.substr(1));
    if (text.starts_with("0x"))
        return ParseHex(text.substr(2));
    return ParseDecimal(text);
}

} // namespace

std::int32_t ReadCount(std::string_view text) {
    if (const auto value = Parse(text))
        return *value;
    throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
}

} // namespace Names
