#pragma once

#include <cstdint>
#include <string_view>

namespace Form {

// Reads the whole text of a count field as a signed 32-bit integer.
//
// Accepted: leading spaces, then either an optional sign and decimal digits
// within the 32-bit range, or (with no sign) "$", "x" or "0x" followed by one
// to eight hexadecimal digits whose 32 bits are taken as a signed value.
// Anything else throws EConvertError("'<text>' is not a valid integer value").
std::int32_t ReadCount(std::string_view text);

} // namespace Form
