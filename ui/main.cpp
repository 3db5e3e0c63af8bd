#include "Appearance.h"
#include "CommandLine.h"
#include "Dialogs.h"
#include "Platform.h"
#include "StartUp.h"
#include "Unit1.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>

using namespace Window;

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

// False when the text could not be written (a closed pipe, a full disk);
// errno then tells why.
bool Print(std::FILE* stream, const QString& text) {
    return text.isEmpty() ||
           (std::fputs(text.toLocal8Bit().constData(), stream) >= 0 && std::fflush(stream) == 0);
}

} // namespace

int main(int argc, char* argv[]) {
    // Read before QApplication exists: --help and --version need no display.
    const CommandLineOutcome command = ReadCommandLine(ArgumentList(argc, argv));
    if (!command.openWindow) {
        if (!Print(stdout, command.output)) {
            std::fprintf(stderr, "karvelune: write error: %s\n", std::strerror(errno));
            return EXIT_FAILURE;
        }
        Print(stderr, command.error);
        return command.exitStatus;
    }
    if (command.platform.isEmpty() && !HasDisplay()) {
        std::fputs("karvelune: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are "
                   "unset).\n",
                   stderr);
        return 1;
    }
    ReadFontConfigurationAhead();
    ReportAnUnopenableDisplay();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(ApplicationTitle));
    // The desktop entry's id and icon, so the desktop matches the window to
    // its menu entry.
    QGuiApplication::setDesktopFileName(QStringLiteral(KARVELUNE_APP_ID));

    // The window's icon is decoded on a thread of its own and set once the
    // first window has been painted: reading a PNG loads Qt's image-format
    // plug-ins, which that paint (the group boxes' frames are an image too)
    // then finds loaded.
    const QString iconFile = QStringLiteral(":/icons/" KARVELUNE_APP_ID ".png");
    std::future<QImage> icon;
    try {
        icon = std::async(std::launch::async, [&iconFile] { return QImage(iconFile); });
    } catch (...) {
        // No thread to spare: the icon is read when it is set.
    }
    FirstPaintWatch setIcon([&](int) {
        const QImage image = icon.valid() ? icon.get() : QImage(iconFile);
        QApplication::setWindowIcon(QIcon(QPixmap::fromImage(image)));
    });
    QApplication::instance()->installEventFilter(&setIcon);

    // With KARVELUNE_EXIT_AFTER_FIRST_PAINT set, the program ends as soon as
    // its first window has been painted: 0 for the main window, 1 for the
    // error box of a failed start, so that a check learns the outcome at once.
    // Start-up is measured that way too (bench/): it ends without tearing
    // anything down, so that the time to the first paint is all it sees.
    FirstPaintWatch exitAfterFirstPaint([](int status) { std::_Exit(status); });
    if (qEnvironmentVariableIsSet("KARVELUNE_EXIT_AFTER_FIRST_PAINT"))
        QApplication::instance()->installEventFilter(&exitAfterFirstPaint);

    // Failures while the window is built or shown are reported in the error
    // box like any other; the status then tells a script or launcher.
    return RunMainWindow([] {
        PrepareAppearance();
        return std::make_unique<TForm1>();
    });
}
