// Texts are UTF-8 in the program and UTF-16 at the Windows API.
#pragma once

#include <string>
#include <string_view>

namespace Window {

std::wstring Wide(std::string_view utf8);
// A lone surrogate (which a user can type) becomes U+FFFD.
std::string Utf8(std::wstring_view utf16);

} // namespace Window
