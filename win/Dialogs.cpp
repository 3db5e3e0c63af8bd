#include "Dialogs.h"

#include "Exception.h"
#include "Messages.h"
#include "Version.h"
#include "WideText.h"

#include <exception>
#include <string>

using namespace Names;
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

void ShowException(const Exception& error, HWND owner) {
    ShowBox(BoxTexts::ErrorText(error), MB_ICONERROR, owner);
}

void ShowCurrentException(HWND owner) noexcept {
    try {
        try {
            throw;
        } catch (const Exception& error) {
            ShowException(error, owner);
        } catch (...) {
            ShowException(Exception(""), owner);
        }
    } catch (...) {
        // Showing the box itself failed (out of memory, most likely): there is
        // nothing left to tell the user with.
    }
}

} // namespace Window
