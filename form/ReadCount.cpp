#include "ReadCount.h"

#include "Exception.h"

#include "karvelune.h"

#include <string>

namespace Form {

std::int32_t ReadCount(std::string_view text) {
    // The library reads a NUL as the end of the text; the field's text is
    // read whole.
    std::int32_t value = 0;
    if (text.find('\0') == std::string_view::npos &&
        karvelune_count_read(std::string(text).c_str(), &value) == KARVELUNE_OK)
        return value;
    throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
}

} // namespace Form
