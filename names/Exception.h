// The program's failures: one base class, and the conversion error raised
// when a count field does not hold an integer.
#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <utility>

namespace Names {

class Exception : public std::exception {
  public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }
    const std::string& Message() const noexcept { return message_; }

  private:
    std::string message_;
};

// `field` names the count field whose text it is, when it is known: the
// group's name, which is also its option on the command line.
class EConvertError : public Exception {
  public:
    explicit EConvertError(std::string message, std::string_view field = {})
        : Exception(std::move(message)), field_(field) {}
    std::string_view Field() const noexcept { return field_; }

  private:
    std::string_view field_;
};

} // namespace Names
