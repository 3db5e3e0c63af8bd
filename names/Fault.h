// The program's one vocabulary of failures: what went wrong (a Fault), the
// setting it is about (its name in the library's table, or none) and why.
// The C library's codes (and through them the command line's messages,
// Python's and JavaScript's errors) and the window's exceptions (form/) all
// come from these parts; each face words them in its own language.
#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <utility>

namespace Names {

enum class Fault {
    Program,     // a failure with a message of its own, or of the program itself
    NotACount,   // a text that is not a count (the window's conversion error)
    TooLong,     // a name of more than MaxWordCount words
    Inverted,    // a least letter count above the most
    NoSuchNames, // no name in the letter range, too few distinct names, names too rare
    TooMany,     // more names to remember than MaxUniqueBytes holds
    GaveUp,      // a search found nothing in MaxRejectedInARow draws in a row
};

class Failure : public std::exception {
  public:
    // A failure whose message is all there is to it (Fault::Program).
    explicit Failure(std::string message) : Failure(Fault::Program, {}, std::move(message)) {}
    // `setting` is a literal (a name of the library's table) or empty.
    Failure(Fault fault, std::string_view setting, std::string reason)
        : fault_(fault), setting_(setting), reason_(std::move(reason)),
          message_(setting.empty() ? reason_ : std::string(setting) + ": " + reason_) {}

    // "setting: reason", or the reason alone.
    const char* what() const noexcept override { return message_.c_str(); }
    const std::string& Message() const noexcept { return message_; }
    Fault Code() const noexcept { return fault_; }
    std::string_view Setting() const noexcept { return setting_; }
    const std::string& Reason() const noexcept { return reason_; }

  private:
    Fault fault_;
    std::string_view setting_;
    std::string reason_, message_;
};

} // namespace Names
