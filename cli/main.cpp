// karvelune-names: village names in bulk, on the window's generator.
#include "Program.h"

#include <csignal>
#include <unistd.h>

using namespace Cli;

int main(int argc, char* argv[]) {
    // A reader that goes away (`| head -1`) ends the run quietly through
    // EPIPE instead of killing it.
    std::signal(SIGPIPE, SIG_IGN);
    FdSink out(STDOUT_FILENO);
    FdSink err(STDERR_FILENO);
    return RunProgram(argc, argv, out, err, isatty(STDOUT_FILENO) == 1);
}
