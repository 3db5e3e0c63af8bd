// The window's message boxes: the system's own, owned by the window, with
// the program's name as their caption.
#pragma once

#include <windows.h>

#include <string_view>

namespace Names {
class Exception;
}

// A text in a box with no icon and one OK button.
void ShowMessage(std::string_view text, HWND owner);

namespace Window {

// A failure in a box with the error icon and one OK button.
void ShowException(const Names::Exception& error, HWND owner);

// Shows the exception being handled (in a catch block); a foreign one as a
// failure with no message. Never throws.
void ShowCurrentException(HWND owner) noexcept;

} // namespace Window
