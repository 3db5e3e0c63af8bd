#pragma once

#include <cstddef>
#include <string_view>

namespace Names {

// Texts are UTF-8; every length the program reports counts characters.
constexpr std::size_t CharacterCount(std::string_view utf8) {
    std::size_t count = 0;
    for (const char c : utf8)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80; // skip continuation bytes
    return count;
}

} // namespace Names
