#include "Dialogs.h"
#include "Unit1.h"

#include <windows.h>

#include <cstdlib>
#include <memory>

namespace {

// The status of a start that failed before the window could be shown (the
// box then told the user why).
constexpr int StartFailedStatus = 1;

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    std::unique_ptr<TForm1> form;
    try {
        form = std::make_unique<TForm1>(instance);
        form->Show(show);
        // With KARVELUNE_EXIT_AFTER_FIRST_PAINT set, the program ends as soon
        // as its window and every control have been painted, without tearing
        // anything down: start-up is measured so (bench/).
        if (std::getenv("KARVELUNE_EXIT_AFTER_FIRST_PAINT") != nullptr) {
            RedrawWindow(form->Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
            GdiFlush();
            ExitProcess(0);
        }
    } catch (...) {
        Window::ShowCurrentException(nullptr);
        return StartFailedStatus;
    }
    // The dialog manager's keyboard: Tab and Shift+Tab, Enter and Space on
    // the focused button.
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!IsDialogMessageW(form->Handle(), &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return 0;
}
