// Every message box of the program goes through here.
#pragma once

#include <QString>

namespace Names {
class Exception;
}

inline constexpr char ApplicationTitle[] = "Karvelune";

// A modal box with the text and one OK button, no icon, centred on the screen.
void ShowMessage(const QString& text);

// The error box: error icon, one OK button, the message with a period added
// when it does not already end in punctuation at or below the period.
void ShowException(const Names::Exception& error);

// The text the error box shows for a message.
QString ErrorBoxText(QString message);

// How much of a typed text a conversion error quotes in full: a longer one is
// shown as its first and last characters around an ellipsis, this many
// characters in all, so that the box keeps its size.
inline constexpr qsizetype MaxQuotedLength = 80;

// The text shortened in its middle to at most `length` characters (code
// points), the ellipsis "…" among them; unchanged when it already fits.
QString ElideMiddle(const QString& text, qsizetype length);
