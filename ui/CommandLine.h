// The window program's command line. --help and --version answer without a
// window, so they need no display; Qt's own options (-platform, -style...)
// are recognised here and left to QApplication; anything else is refused.
#pragma once

#include <QString>
#include <QStringList>

namespace Window {

// What the command line asks for: the window, or a text and an exit status
// without it.
struct CommandLineOutcome {
    bool openWindow = false;
    QString platform = {}; // given with -platform, which needs no display variable
    QString output = {};   // for standard output
    QString error = {};    // one line for standard error
    int exitStatus = 0;
};

inline constexpr int UsageErrorStatus = 2;

// arguments[0] is the program's name, as in argv.
CommandLineOutcome ReadCommandLine(const QStringList& arguments);

// argv as QCoreApplication would read it, for use before it exists.
QStringList ArgumentList(int argc, const char* const* argv);

} // namespace Window
