#include "Guard.h"

#include "Dialogs.h"
#include "Messages.h"

#include <exception>

namespace Window {

using namespace Form;

void ShowCurrentException(QWidget* owner) noexcept {
    try {
        ShowErrorText(BoxTexts::CurrentErrorText(), owner);
    } catch (...) {
        // Showing the box itself failed (out of memory, most likely): there is
        // nothing left to tell the user with.
    }
}

} // namespace Window
