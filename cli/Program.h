// The whole of karvelune-names behind main, so that tests and the fuzzer run
// it in-process: arguments in, bytes to two sinks, an exit status out.
#pragma once

#include "Output.h"

#include <stdexcept>

namespace Cli {

// The names asked for cannot be made, or a run failed: exit status 1.
class RunFailed : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Exit status: 0 done (a closed output counts as done), 1 the names cannot be
// made or a write failed, 2 bad usage. Messages go to `err` as one line,
// "karvelune-names: <what>". With `flushEachName` (output to a terminal)
// each name is written as soon as it is made. `out` is handed the names in
// writes of up to `bufferSize` bytes.
int RunProgram(int argc, const char* const* argv, ByteSink& out, ByteSink& err, bool flushEachName,
               std::size_t bufferSize = OutputBuffer::Capacity);

} // namespace Cli
