#include "Dialogs.h"

#include "About.h"
#include "Messages.h"
#include "WideText.h"

#include <string>

using namespace Form;
using namespace Window;

namespace {

void ShowBox(std::string_view text, UINT icon, HWND owner) {
    static const std::wstring caption = Wide(ApplicationTitle);
    // The box is modal to its owner; a window that is not shown (a failed
    // start) owns none.
    const HWND shownOwner = owner != nullptr && IsWindowVisible(owner) ? owner : nullptr;
    MessageBoxW(shownOwner, Wide(text).c_str(), caption.c_str(), MB_OK | icon);
}

} // namespace

void ShowMessage(std::string_view text, HWND owner) {
    ShowBox(text, 0, owner);
}

namespace Window {

void ShowCurrentException(HWND owner) noexcept {
    try {
        ShowBox(BoxTexts::CurrentErrorText(), MB_ICONERROR, owner);
    } catch (...) {
        // Showing the box itself failed (out of memory, most likely): there is
        // nothing left to tell the user with.
    }
}

} // namespace Window
