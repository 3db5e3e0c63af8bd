// karvelune-names on Windows: its arguments come as UTF-16 and are read as
// UTF-8; its bytes go out as they are (a CSV keeps its CRLF, a list its LF,
// and no CR is added), or, to a console, as UTF-16.
#pragma once

#include "Output.h"

#include <memory>
#include <string>
#include <vector>

namespace Cli {

// The arguments of wmain, in UTF-8.
class Utf8Arguments {
  public:
    Utf8Arguments(int argc, const wchar_t* const* argv);
    int Count() const { return static_cast<int>(pointers_.size()) - 1; }
    const char* const* Values() const { return pointers_.data(); }

  private:
    std::vector<std::string> texts_;
    std::vector<const char*> pointers_; // ends in a null pointer, as argv does
};

// Whether the standard stream `fd` (1 or 2) is a console window.
bool IsConsole(int fd);

// Where the standard stream `fd` (1 or 2) is written: a console gets the
// UTF-8 as UTF-16 (a character split between two writes is held until the
// next), anything else (a file, a pipe, the null device) the bytes
// themselves. A reader that went away is OutputClosed, a full disk the
// same "write error: No space left on device" as on Linux.
std::unique_ptr<ByteSink> StandardSink(int fd);

} // namespace Cli
