#include "Appearance.h"
#include "Dialogs.h"
#include "Guard.h"
#include "Unit1.h"

#include <QApplication>
#include <QIcon>
#include <QScreen>

#include <cstdio>
#include <cstdlib>

namespace {

// Without a display Qt aborts with a page of plugin diagnostics; one line
// says it better.
bool HasDisplay() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0')
            return true;
    }
    return false;
#else
    return true;
#endif
}

void CentreOnScreen(QWidget& window) {
    const QRect area = window.screen()->availableGeometry();
    window.move(area.center() - window.rect().center());
}

} // namespace

int main(int argc, char* argv[]) {
    if (!HasDisplay()) {
        std::fputs("karvelune: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are "
                   "unset).\n",
                   stderr);
        return 1;
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(ApplicationTitle));
    // The desktop entry's id and icon, so the desktop matches the window to
    // its menu entry.
    QGuiApplication::setDesktopFileName(QStringLiteral(KARVELUNE_APP_ID));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/" KARVELUNE_APP_ID ".png")));

    // Failures while the window is built or shown are reported like any
    // other; the program still ends normally.
    RunGuarded([] {
        PrepareAppearance();
        TForm1 window;
        CentreOnScreen(window);
        window.show();
        QApplication::exec();
    });
    return 0;
}
