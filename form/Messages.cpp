/*
 * Prepares exception messages for the error box. CurrentErrorText rethrows what is being handled
 * and passes it to ErrorText, which shortens the quoted text of conversion errors only;
 * ErrorBoxText then settles the final period.
 */
#include "Messages.h"

#include "Exception.h"
#include "Text.h"

namespace Form {

namespace BoxTexts {

using Names::CharacterCount;

std::string ElideMiddle(std::string_view utf8, std::size_t length) {
    const std::size_t size = CharacterCount(utf8);
    if (size <= length)
        return std::string(utf8);
    // The byte where the character at `index` starts.
    const auto start = [utf8](std::size_t index) {
        std::size_t byte = 0;
        for (std::size_t seen = 0; byte < utf8.size(); ++byte) {
            // Continuation bytes (10xxxxxx) are skipped before `seen` counts, so a cut never
            // splits a character.
            if ((static_cast<unsigned char>(utf8[byte]) & 0xC0) != 0x80 && seen++ == index)
                break;
        }
        return byte;
    };
    const std::size_t head = length / 2;
    // One character goes to the ellipsis: a length of 80 keeps 40 at the head and 39 at the tail.
    const std::size_t tail = length - 1 - head;
    return std::string(utf8.substr(0, start(head))) + "…" +
           std::string(utf8.substr(start(size - tail)));
}

std::string ShortenQuotedText(std::string_view message) {
    const std::size_t open = message.find('\'');
    // Searching from the end keeps apostrophes typed in the field inside the quoted part.
    const std::size_t close = message.rfind('\'');
    if (open == std::string_view::npos || close <= open)
        return std::string(message);
    return std::string(message.substr(0, open + 1)) +
           ElideMiddle(message.substr(open + 1, close - open - 1), MaxQuotedLength) +
           std::string(message.substr(close));
}

std::string ErrorText(const Exception& error) {
    if (dynamic_cast<const EConvertError*>(&error) != nullptr)
        return ErrorBoxText(ShortenQuotedText(error.Message()));
    return ErrorBoxText(error.Message());
}

std::string CurrentErrorText() {
    try {
        throw;
    } catch (const Exception& error) {
        return ErrorText(error);
    } catch (...) {
        return ErrorText(Exception(""));
    }
}

std::string ErrorBoxText(std::string message) {
    // "value" gains a period, "!" does not, "?" does. The unsigned cast makes a final UTF-8 byte
    // above 0x7F count as a letter.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        message += '.';
    return message;
}

} // namespace BoxTexts

} // namespace Form
