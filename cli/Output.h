// Where the program's bytes go: a sink (a file descriptor, or a string in the
// tests and the fuzzer) behind a large buffer, so that millions of names
// cost a few hundred write calls and constant memory.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Cli {

// A write failed: the message is "write error: <the system's reason>".
class WriteError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The reader went away (a closed pipe, as with `| head -1`): a normal end.
class OutputClosed : public std::exception {};

class ByteSink {
  public:
    virtual ~ByteSink() = default;
    // Writes all of `bytes` or throws WriteError or OutputClosed.
    virtual void Write(std::string_view bytes) = 0;
};

#ifndef _WIN32
// A file descriptor, written with write(2). SIGPIPE must be ignored for a
// closed pipe to end in OutputClosed rather than in the signal. (Windows has
// its own, WindowsConsole.h.)
class FdSink final : public ByteSink {
  public:
    explicit FdSink(int fd) : fd_(fd) {}
    void Write(std::string_view bytes) override;

  private:
    int fd_;
};
#endif

class StringSink final : public ByteSink {
  public:
    void Write(std::string_view bytes) override { text.append(bytes); }
    std::string text;
};

class OutputBuffer {
  public:
    // Enough for a write call to cost little beside the names it carries.
    static constexpr std::size_t Capacity = 64 * 1024;

    // `capacity`: where the sink keeps what it is handed (the web page's
    // download makes a file of large blocks), the size of a block, so that
    // the names are written straight into them.
    explicit OutputBuffer(ByteSink& sink, std::size_t capacity = Capacity)
        : sink_(sink), data_(new char[capacity]), capacity_(capacity) {}
    OutputBuffer(const OutputBuffer&) = delete;
    OutputBuffer& operator=(const OutputBuffer&) = delete;

    void Append(std::string_view text) {
        if (text.size() > capacity_ - used_) [[unlikely]] {
            AppendLarge(text);
            return;
        }
        std::copy_n(text.data(), text.size(), data_.get() + used_); // an empty view may be null
        used_ += text.size();
    }
    void Append(char c) {
        if (used_ == capacity_) [[unlikely]]
            Flush();
        data_[used_++] = c;
    }
    // Hands what is buffered to the sink.
    void Flush();

    // The room left, for a writer that writes in place, then Commit()s
    // what it wrote.
    char* Free() { return data_.get() + used_; }
    std::size_t Room() const { return capacity_ - used_; }
    std::size_t Size() const { return capacity_; }
    void Commit(std::size_t written) { used_ += written; }

  private:
    void AppendLarge(std::string_view text);

    ByteSink& sink_;
    std::unique_ptr<char[]> data_;
    std::size_t capacity_;
    std::size_t used_ = 0;
};

} // namespace Cli
