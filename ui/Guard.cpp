#include "Guard.h"

#include "Dialogs.h"
#include "Exception.h"

#include <exception>

namespace Window {

using namespace Names;

void ShowCurrentException() noexcept {
    try {
        try {
            throw;
        } catch (const Exception& error) {
            ShowException(error);
        } catch (...) {
            ShowException(Exception(""));
        }
    } catch (...) {
        // Showing the box itself failed (out of memory, most likely): there is
        // nothing left to tell the user with.
    }
}

} // namespace Window
