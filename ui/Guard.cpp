#include "Guard.h"

#include "Dialogs.h"
#include "Exception.h"

#include <exception>

namespace Window {

using namespace Form;

void ShowCurrentException(QWidget* owner) noexcept {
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
