/*
 * Reads a count from text, turning any status but KARVELUNE_OK into an EConvertError.
 */
#include "ReadCount.h"

#include "CountText.h"
#include "Exception.h"

#include <string>

namespace Names {

std::int32_t ReadCount(std::string_view text) {
    std::int32_t value = 0;
    if (Settings::ReadCountText(text, value) == KARVELUNE_OK)
        return value;
    // The message quotes the refused text whole, untrimmed.
    throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
}

} // namespace Names
