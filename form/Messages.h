// The texts of the message boxes: the help texts "Hilfe !" shows in turn, the
// credits "A bropos" shows, and how an error's message is put in its box.
// The window and the web page both show them from here.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace Form {

class Exception;

namespace BoxTexts {

inline constexpr std::array<std::string_view, 3> Help{
    "Hop du scheisser tu te débrouilles !",
    "Yo dü n'insiste pas s'esch nix la peine 'ch hab gesogt...",
    "Yo aller mais c'est fraiment pas gompliqué !",
};
// Which help text follows the one at `shown`: the three in turn, then the
// first again.
constexpr int NextHelp(int shown) {
    return shown + 1 >= static_cast<int>(Help.size()) ? 0 : shown + 1;
}

inline constexpr std::string_view Credits = "by Velmora, concept original by Trasko";

// How much of a typed text a conversion error quotes in full: a longer one is
// shown as its first and last characters around an ellipsis, this many
// characters in all, so that the box keeps its size.
inline constexpr std::size_t MaxQuotedLength = 80;

// The text shortened in its middle to at most `length` characters (code
// points), the ellipsis "…" among them; unchanged when it already fits.
std::string ElideMiddle(std::string_view utf8, std::size_t length);

// The text between a conversion error's first and last apostrophes (the
// field's text; the words after it have none) shortened to MaxQuotedLength.
std::string ShortenQuotedText(std::string_view message);

// The text the error box shows for an error: a conversion error's quoted text
// shortened, then the period added as ErrorBoxText says.
std::string ErrorText(const Exception& error);

// The text the error box shows for the exception being handled (call it in
// a catch block): ErrorText for one of the program's, and that of an empty
// message for any other.
std::string CurrentErrorText();

// The text the error box shows for a message: a period added when it does
// not already end in punctuation at or below the period.
std::string ErrorBoxText(std::string message);

} // namespace BoxTexts

} // namespace Form
