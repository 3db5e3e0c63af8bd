// Every message box of the program goes through here.
#pragma once

#include <QString>

class Exception;

inline constexpr char ApplicationTitle[] = "Karvelune";

// A modal box with the text and one OK button, no icon, centred on the screen.
void ShowMessage(const QString& text);

// The error box: error icon, one OK button, the message with a period added
// when it does not already end in punctuation at or below the period.
void ShowException(const Exception& error);

// The text the error box shows for a message.
QString ErrorBoxText(QString message);
