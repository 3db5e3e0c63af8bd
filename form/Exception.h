// The program's failures: one base class, and the conversion error raised
// when a count field does not hold an integer.
#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <utility>

namespace Form {

class Exception : public std::exception {
  public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }
    const std::string& Message() const noexcept { return message_; }

  private:
    std::string message_;
};

class EConvertError : public Exception {
  public:
    using Exception::Exception;
};

} // namespace Form
