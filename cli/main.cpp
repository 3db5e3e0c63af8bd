// karvelune-names: village names in bulk, on the window's generator.
#include "Program.h"

#ifdef _WIN32
#include "WindowsConsole.h"
#else
#include <csignal>
#include <unistd.h>
#endif

using namespace Cli;

#ifdef _WIN32
// The arguments as Windows holds them, UTF-16, read as UTF-8.
int wmain(int argc, wchar_t* argv[]) {
    const Utf8Arguments arguments(argc, argv);
    const auto out = StandardSink(1);
    const auto err = StandardSink(2);
    return RunProgram(arguments.Count(), arguments.Values(), *out, *err, IsConsole(1));
}
#else
int main(int argc, char* argv[]) {
    // A reader that goes away (`| head -1`) ends the run quietly through
    // EPIPE instead of killing it.
    std::signal(SIGPIPE, SIG_IGN);
    FdSink out(STDOUT_FILENO);
    FdSink err(STDERR_FILENO);
    return RunProgram(argc, argv, out, err, isatty(STDOUT_FILENO) == 1);
}
#endif
