// Every message box of the program goes through here.
#pragma once

#include "About.h"
#include "Messages.h"

#include <QString>

class QWidget;

namespace Form {
class Exception;
}

// Every box is given its owner: the window it belongs to while that window
// is on screen (the desktop then keeps the two together); with no owner, or
// one not shown, the box stands alone.

// A modal box with the text and one OK button, no icon, centred on the screen.
void ShowMessage(const QString& text, QWidget* owner);

// The error box: error icon, one OK button, and the text (the form's
// BoxTexts::ErrorText of a failure, its period rule applied).
void ShowErrorText(const std::string& text, QWidget* owner);

// The text the error box shows for a message.
QString ErrorBoxText(const QString& message);

// How much of a typed text a conversion error quotes in full (BoxTexts).
inline constexpr auto MaxQuotedLength = static_cast<qsizetype>(Form::BoxTexts::MaxQuotedLength);

// The text shortened in its middle to at most `length` characters (code
// points), the ellipsis "…" among them; unchanged when it already fits.
QString ElideMiddle(const QString& text, qsizetype length);
