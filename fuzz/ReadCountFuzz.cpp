// Any bytes into ReadCount: a value, or exactly the conversion error.
//
// An accepted text must follow the grammar of the count fields,
//     ' '* ( [+-]? [0-9]+            within the signed 32-bit range
//          | ('$' | 'x' | "0x") hex{1,8}   32 bits read as signed )
// and its value must equal what the reader below computes; it is written
// apart from ReadCount on purpose (standard conversions on a text checked
// character by character). Every 32-bit value taken from the input must also
// read back from each way a field may spell it, and the library's
// karvelune_count_read must give each text its code.
#include "Exception.h"
#include "FuzzCheck.h"
#include "ReadCount.h"

#include "karvelune.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>

using namespace Form;

namespace {

template <typename CharClass> bool AllOf(std::string_view text, CharClass inClass) {
    return std::all_of(text.begin(), text.end(),
                       [&](char c) { return inClass(static_cast<unsigned char>(c)) != 0; });
}

std::optional<std::int32_t> ReferenceRead(std::string_view text) {
    std::size_t spaces = 0;
    while (spaces < text.size() && text[spaces] == ' ')
        ++spaces;
    const std::string body(text.substr(spaces));

    for (const std::string_view mark : {"0x", "$", "x"}) {
        if (body.rfind(mark, 0) != 0)
            continue;
        const std::string digits = body.substr(mark.size());
        if (digits.empty() || digits.size() > 8 ||
            !AllOf(digits, [](int c) { return std::isxdigit(c); }))
            return std::nullopt;
        const auto bits = static_cast<std::uint32_t>(std::strtoul(digits.c_str(), nullptr, 16));
        return std::bit_cast<std::int32_t>(bits);
    }

    std::string_view digits = body;
    const bool negative = !digits.empty() && digits.front() == '-';
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+'))
        digits.remove_prefix(1);
    if (digits.empty() || !AllOf(digits, [](int c) { return std::isdigit(c); }))
        return std::nullopt;
    const std::string signedDigits = (negative ? "-" : "") + std::string(digits);
    std::int64_t value = 0;
    const auto [end, error] =
        std::from_chars(signedDigits.data(), signedDigits.data() + signedDigits.size(), value);
    if (error != std::errc() || end != signedDigits.data() + signedDigits.size())
        return std::nullopt; // beyond even 64 bits
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

// ReadCount's answer: a value, or nothing when it raised the conversion error
// with the right message. Anything else aborts.
std::optional<std::int32_t> Read(std::string_view text) {
    try {
        return ReadCount(text);
    } catch (const EConvertError& error) {
        Require(typeid(error) == typeid(EConvertError), "ReadCount raised a subclass", text);
        Require(error.Message() == "'" + std::string(text) + "' is not a valid integer value",
                "wrong conversion message", error.Message());
        return std::nullopt;
    } catch (const std::exception& error) {
        Require(false, "ReadCount raised something else than EConvertError", error.what());
    } catch (...) {
        Require(false, "ReadCount raised a non-exception", text);
    }
    return std::nullopt;
}

void RequireReadsAs(const std::string& text, std::int32_t value) {
    const auto read = Read(text);
    Require(read.has_value(), "a valid spelling was refused", text);
    Require(*read == value, "a spelling read back as another value", text);
}

std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](char c) {
        return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    });
    return text;
}

// Every spelling of the value that the fields accept, with `spaces` leading
// spaces and `zeros` extra leading zeros in decimal.
void RequireEverySpellingReadsBack(std::int32_t value, std::size_t spaces, std::size_t zeros) {
    const std::string lead(spaces, ' ');

    const std::string magnitude =
        std::to_string(value < 0 ? -std::int64_t{value} : std::int64_t{value});
    const std::string padded = std::string(zeros, '0') + magnitude;
    for (const std::string& sign :
         {std::string(value < 0 ? "-" : ""), std::string(value < 0 ? "-" : "+")}) {
        RequireReadsAs(sign + magnitude, value);
        RequireReadsAs(lead + sign + padded, value);
    }

    std::array<char, 8> buffer{};
    const auto bits = std::bit_cast<std::uint32_t>(value);
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), bits, 16).ptr;
    const std::string shortest(buffer.data(), end);
    const std::string eight = std::string(8 - shortest.size(), '0') + shortest;
    for (const char* mark : {"$", "x", "0x"}) {
        for (const std::string& digits : {shortest, eight, Upper(shortest), Upper(eight)}) {
            RequireReadsAs(mark + digits, value);
            RequireReadsAs(lead + mark + digits, value);
        }
    }
}

// The library's reader behind ReadCount: KARVELUNE_OK with the value for a
// text of the grammar, KARVELUNE_E_RANGE with the nearest 32-bit bound for
// decimal digits beyond the range, KARVELUNE_E_SYNTAX for anything else.
void RequireTheLibrarysCodes(std::string_view text, std::optional<std::int32_t> expected) {
    if (text.find('\0') != std::string_view::npos)
        return; // a C string would end there
    std::string_view body = text.substr(std::min(text.find_first_not_of(' '), text.size()));
    const bool negative = body.starts_with('-');
    if (body.starts_with('-') || body.starts_with('+'))
        body.remove_prefix(1);
    const bool decimal = !body.empty() && AllOf(body, [](int c) { return std::isdigit(c); });
    std::int32_t value = 12345;
    const int code = karvelune_count_read(std::string(text).c_str(), &value);
    if (expected) {
        Require(code == KARVELUNE_OK && value == *expected, "the library reads another value",
                text);
    } else if (decimal) {
        Require(code == KARVELUNE_E_RANGE && value == (negative ? INT32_MIN : INT32_MAX),
                "decimal digits beyond the range are not the nearest bound", text);
    } else {
        Require(code == KARVELUNE_E_SYNTAX && value == 12345, "a text that is no count", text);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const auto read = Read(text);
    const auto expected = ReferenceRead(text);
    Require(read.has_value() == expected.has_value(),
            read ? "accepted a text outside the grammar" : "refused a text of the grammar", text);
    if (read)
        Require(*read == *expected, "read another value than the reference", text);
    RequireTheLibrarysCodes(text, expected);

    // The value spelt by the first four bytes, and the one just read.
    std::array<std::uint8_t, 4> first{};
    std::memcpy(first.data(), data, std::min(size, first.size()));
    const std::size_t spaces = size > 4 ? data[4] % 4 : 1;
    const std::size_t zeros = size > 5 ? data[5] % 24 : 2;
    RequireEverySpellingReadsBack(std::bit_cast<std::int32_t>(first), spaces, zeros);
    if (read)
        RequireEverySpellingReadsBack(*read, spaces, zeros);
    return 0;
}
