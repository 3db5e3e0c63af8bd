/*
 * Collects text in a buffer and hands it on in large writes, repeated on a descriptor until all
 * bytes are taken or one fails.
 */
#include "Output.h"

#include <cerrno>
#include <cstring>
#include <utility>
#ifndef _WIN32
#include <unistd.h>
#endif

namespace Cli {

#ifndef _WIN32
void FdSink::Write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EPIPE)
                throw OutputClosed();
            throw WriteError(std::string("write error: ") + std::strerror(errno));
        }
        // A write may take only part: 60 of 100 bytes leaves 40 for the next turn.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}
#endif

void OutputBuffer::Flush() {
    if (used_ == 0)
        return;
    // Emptied first: after a failure nothing is written twice.
    const std::size_t used = std::exchange(used_, 0);
    sink_.Write(std::string_view(data_.get(), used));
}

void OutputBuffer::AppendLarge(std::string_view text) {
    // Older bytes go first to keep the order; a text below capacity_ then fits, so Append cannot
    // come back here.
    Flush();
    if (text.size() >= capacity_)
        sink_.Write(text);
    else
        Append(text);
}

} // namespace Cli
