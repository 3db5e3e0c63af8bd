#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace Names {

// Texts are UTF-8; every length the program reports counts characters: the
// bytes that do not continue a character (10xxxxxx). Eight bytes are looked
// at in one go where the count is made at run time.
constexpr std::size_t CharacterCount(std::string_view utf8) {
    std::size_t continuing = 0, at = 0;
    if (!std::is_constant_evaluated()) {
        for (; at + 8 <= utf8.size(); at += 8) {
            std::uint64_t bytes = 0;
            std::memcpy(&bytes, utf8.data() + at, 8);
            // A 1 in each byte whose top bit is set and the bit below clear,
            // summed into the top byte by one multiplication.
            const std::uint64_t ones = (bytes & ~(bytes << 1) & 0x8080'8080'8080'8080u) >> 7;
            continuing += static_cast<std::size_t>((ones * 0x0101'0101'0101'0101u) >> 56);
        }
    }
    for (; at < utf8.size(); ++at)
        continuing += (static_cast<unsigned char>(utf8[at]) & 0xC0) == 0x80;
    return utf8.size() - continuing;
}

// How many bytes at the start of `text` are none of `Stops` and not below
// `Below` (0 for no such bound): the run a writer copies as it stands
// before a byte it must change. Where it is found at run time, 16 bytes are
// looked at in one go with SSE2 (the x86-64 baseline), else 8 as one word.
template <unsigned char Below, char... Stops>
constexpr std::size_t PlainRun(std::string_view text) {
    const auto stops = [](unsigned char byte) {
        return (Below > 0 && byte < Below) || ((byte == static_cast<unsigned char>(Stops)) || ...);
    };
    std::size_t at = 0;
    if (!std::is_constant_evaluated()) {
#ifdef __SSE2__
        // The place of the first byte to stop at among the 16 at `from`, or 16.
        const auto first = [&](std::size_t from) -> std::size_t {
            const __m128i bytes =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + from));
            __m128i found = _mm_setzero_si128();
            ((found = _mm_or_si128(found, _mm_cmpeq_epi8(bytes, _mm_set1_epi8(Stops)))), ...);
            if constexpr (Below > 0) // unsigned: min(byte, Below - 1) is the byte when below
                found = _mm_or_si128(
                    found,
                    _mm_cmpeq_epi8(_mm_min_epu8(bytes, _mm_set1_epi8(static_cast<char>(Below - 1))),
                                   bytes));
            const auto mask = static_cast<unsigned>(_mm_movemask_epi8(found));
            return mask == 0 ? 16 : static_cast<std::size_t>(__builtin_ctz(mask));
        };
        if (text.size() >= 16) {
            for (; at + 16 <= text.size(); at += 16)
                if (const std::size_t stop = first(at); stop < 16)
                    return at + stop;
            // The last bytes, fewer than 16, within the last 16 (those before
            // them passed already).
            if (at < text.size()) {
                const std::size_t stop = first(text.size() - 16);
                return stop < 16 ? text.size() - 16 + stop : text.size();
            }
            return at;
        }
#else
        constexpr std::uint64_t Ones = 0x0101'0101'0101'0101u, Highs = 0x8080'8080'8080'8080u;
        for (; at + 8 <= text.size(); at += 8) {
            std::uint64_t bytes = 0;
            std::memcpy(&bytes, text.data() + at, 8);
            // A byte's top bit set where it is zero (after the xor: equal to
            // a stop) or below Below: exact for whether any byte is.
            const auto zero = [](std::uint64_t word) { return (word - Ones) & ~word; };
            std::uint64_t found = (zero(bytes ^ (Ones * static_cast<unsigned char>(Stops))) | ...);
            if constexpr (Below > 0)
                found |= (bytes - Ones * Below) & ~bytes;
            if ((found & Highs) != 0)
                break;
        }
#endif
    }
    while (at < text.size() && !stops(static_cast<unsigned char>(text[at])))
        ++at;
    return at;
}

// What a UTF-8 sequence's first byte allows: its length (0 for a byte that
// begins none) and the range of its second byte (overlong forms, surrogates
// and code points above U+10FFFF are not valid).
struct Utf8Lead {
    std::size_t length;
    unsigned char low, high;
};
constexpr Utf8Lead LeadOf(unsigned char lead) {
    if (lead < 0x80)
        return {1, 0, 0};
    if (lead >= 0xC2 && lead <= 0xDF)
        return {2, 0x80, 0xBF};
    if (lead >= 0xE0 && lead <= 0xEF)
        return {3, static_cast<unsigned char>(lead == 0xE0 ? 0xA0 : 0x80),
                static_cast<unsigned char>(lead == 0xED ? 0x9F : 0xBF)};
    if (lead >= 0xF0 && lead <= 0xF4)
        return {4, static_cast<unsigned char>(lead == 0xF0 ? 0x90 : 0x80),
                static_cast<unsigned char>(lead == 0xF4 ? 0x8F : 0xBF)};
    return {0, 0, 0};
}

// How many bytes at the start of `text` (not empty) follow its first byte's
// rules: the whole sequence when it is valid, else the part of it that
// WHATWG's decoder replaces by one U+FFFD (at least 1). `valid` tells which.
constexpr std::size_t Utf8Part(std::string_view text, bool& valid) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const Utf8Lead lead = LeadOf(byte(0));
    valid = lead.length == 1;
    if (lead.length <= 1)
        return 1;
    if (text.size() < 2 || byte(1) < lead.low || byte(1) > lead.high)
        return 1;
    std::size_t at = 2;
    while (at < lead.length && at < text.size() && (byte(at) & 0xC0) == 0x80)
        ++at;
    valid = at == lead.length;
    return at;
}

constexpr bool ValidUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        if (!std::is_constant_evaluated() && at + 8 <= text.size()) {
            std::uint64_t bytes = 0;
            std::memcpy(&bytes, text.data() + at, 8);
            if ((bytes & 0x8080'8080'8080'8080u) == 0) { // eight ASCII bytes, the usual case
                at += 8;
                continue;
            }
        }
        if (static_cast<unsigned char>(text[at]) < 0x80) {
            ++at;
            continue;
        }
        bool valid = false;
        at += Utf8Part(text.substr(at), valid);
        if (!valid)
            return false;
    }
    return true;
}

// Hands `text` to `append` in parts, each invalid part replaced by U+FFFD,
// as WHATWG's decoder (and Python's "replace" handler) replace them.
template <class Append> void ForEachValidUtf8Part(std::string_view text, Append&& append) {
    for (std::size_t at = 0; at < text.size();) {
        bool valid = false;
        const std::size_t length = Utf8Part(text.substr(at), valid);
        append(valid ? text.substr(at, length) : std::string_view("\xEF\xBF\xBD"));
        at += length;
    }
}

// The text with each invalid part replaced by U+FFFD.
inline std::string ReplaceInvalidUtf8(std::string_view text) {
    std::string replaced;
    replaced.reserve(text.size());
    ForEachValidUtf8Part(text, [&](std::string_view part) { replaced.append(part); });
    return replaced;
}

} // namespace Names
