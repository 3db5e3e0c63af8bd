#include "Appearance.h"
#include "Dialogs.h"
#include "Guard.h"
#include "Platform.h"
#include "Unit1.h"

#include <QApplication>
#include <QEvent>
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

// With KARVELUNE_EXIT_AFTER_FIRST_PAINT set, the program ends as soon as the
// window has been painted once: start-up is measured (bench/) and the package
// checked that way. It ends at once, without tearing anything down, so that
// the time to the first paint is all a measurement sees.
class ExitAfterFirstPaint final : public QObject {
  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QMetaObject::invokeMethod(
                qApp, [] { std::_Exit(0); }, Qt::QueuedConnection);
        }
        return false;
    }
};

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
    ReportAnUnopenableDisplay();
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
        ExitAfterFirstPaint exitHook;
        TForm1 window;
        if (qEnvironmentVariableIsSet("KARVELUNE_EXIT_AFTER_FIRST_PAINT"))
            window.installEventFilter(&exitHook);
        CentreOnScreen(window);
        window.show();
        QApplication::exec();
    });
    return 0;
}
