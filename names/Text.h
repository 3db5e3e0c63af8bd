#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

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

} // namespace Names
