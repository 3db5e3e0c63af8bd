// The loop that writes a run's names: a stream of the library, its records
// written by the library into the program's output buffer.
#pragma once

#include "Output.h"

#include "karvelune.h"

namespace Cli {

// Writes the stream's names in `format` with the config's fields, after the
// format's header if it has one; flushes after each name when asked (a
// terminal), else only when the buffer is full and at the end. Throws
// RunFailed when the stream fails, and what the output throws.
void Generate(const karvelune_config* config, karvelune_stream* stream, int format,
              OutputBuffer& out, bool flushEachName);

} // namespace Cli
