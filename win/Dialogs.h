// The window's message boxes: the system's own, owned by the window, with
// the program's name as their caption.
#pragma once

#include <windows.h>

#include <string_view>

// A text in a box with no icon and one OK button.
void ShowMessage(std::string_view text, HWND owner);

namespace Window {

// Shows the exception being handled (in a catch block) in a box with the
// error icon and one OK button; a foreign one as a failure with no message.
// Never throws.
void ShowCurrentException(HWND owner) noexcept;

} // namespace Window
