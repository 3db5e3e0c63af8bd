// The window's failures, in the program's one vocabulary (Names::Failure):
// Exception, whose message a box shows, and the conversion error raised when
// a count field does not hold an integer.
#pragma once

#include "Fault.h"

#include <string>
#include <utility>

namespace Form {

using Names::Fault;

// A failure of the window, whose message a box shows.
class Exception : public Names::Failure {
  public:
    using Names::Failure::Failure;
};

// Fault::NotACount, its message the window's.
class EConvertError : public Exception {
  public:
    explicit EConvertError(std::string message)
        : Exception(Fault::NotACount, {}, std::move(message)) {}
};

} // namespace Form
