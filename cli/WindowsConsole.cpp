#include "WindowsConsole.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cwchar>
#include <fcntl.h>
#include <io.h>
#include <string_view>
#include <system_error>
#include <windows.h>

namespace Cli {

namespace {

std::string Utf8Of(const wchar_t* text) {
    const int length = static_cast<int>(std::wcslen(text));
    if (length == 0)
        return {};
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, utf8.data(), bytes, nullptr, nullptr);
    return utf8;
}

HANDLE HandleOf(int fd) {
    return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

// The Linux build's words for the failures a user can meet; the system's
// own for the rest.
[[noreturn]] void ThrowWriteError(DWORD error) {
    // The reader closed its end of the pipe: Windows says so in one of
    // these words, Wine in the last.
    if (error == ERROR_BROKEN_PIPE || error == ERROR_NO_DATA || error == ERROR_PIPE_NOT_CONNECTED)
        throw OutputClosed();
    const std::string reason = error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL
                                   ? std::strerror(ENOSPC)
                                   : std::system_category().message(static_cast<int>(error));
    throw WriteError("write error: " + reason);
}

// At most this much per call: a console takes only so much at once, and
// WriteFile counts in 32 bits.
constexpr std::size_t MostPerCall = 32 * 1024;

class FileSink final : public ByteSink {
  public:
    explicit FileSink(HANDLE handle) : handle_(handle) {}
    void Write(std::string_view bytes) override {
        while (!bytes.empty()) {
            DWORD written = 0;
            if (!WriteFile(handle_, bytes.data(),
                           static_cast<DWORD>(std::min(bytes.size(), MostPerCall)), &written,
                           nullptr))
                ThrowWriteError(GetLastError());
            bytes.remove_prefix(written);
        }
    }

  private:
    HANDLE handle_;
};

class ConsoleSink final : public ByteSink {
  public:
    explicit ConsoleSink(HANDLE handle) : handle_(handle) {}
    void Write(std::string_view bytes) override {
        pending_.append(bytes);
        const std::size_t whole = WholeCharacters(pending_);
        const std::string_view text(pending_.data(), whole);
        for (std::size_t at = 0; at < text.size();) {
            // Cut only between characters: after a byte that starts none.
            std::size_t piece = std::min(text.size() - at, MostPerCall);
            while (at + piece < text.size() &&
                   (static_cast<unsigned char>(text[at + piece]) & 0xC0) == 0x80)
                --piece;
            WriteWide(text.substr(at, piece));
            at += piece;
        }
        pending_.erase(0, whole);
    }

  private:
    // How much of `text` ends on a whole UTF-8 character: a last sequence
    // still missing bytes waits for the next write.
    static std::size_t WholeCharacters(std::string_view text) {
        std::size_t start = text.size();
        for (int back = 0; back < 4 && start > 0; ++back) {
            const auto byte = static_cast<unsigned char>(text[--start]);
            if ((byte & 0xC0) != 0x80) {
                const std::size_t need = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
                return text.size() - start >= need ? text.size() : start;
            }
        }
        return text.size();
    }

    void WriteWide(std::string_view utf8) {
        const int length = static_cast<int>(utf8.size());
        const int units = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0);
        std::wstring wide(static_cast<std::size_t>(units), L'\0');
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, wide.data(), units);
        for (std::size_t at = 0; at < wide.size();) {
            DWORD written = 0;
            if (!WriteConsoleW(handle_, wide.data() + at, static_cast<DWORD>(wide.size() - at),
                               &written, nullptr))
                ThrowWriteError(GetLastError());
            at += written;
        }
    }

    HANDLE handle_;
    std::string pending_;
};

} // namespace

Utf8Arguments::Utf8Arguments(int argc, const wchar_t* const* argv) {
    for (int i = 0; i < argc; ++i)
        texts_.push_back(Utf8Of(argv[i]));
    for (const std::string& text : texts_)
        pointers_.push_back(text.c_str());
    pointers_.push_back(nullptr);
}

bool IsConsole(int fd) {
    DWORD mode = 0;
    return GetConsoleMode(HandleOf(fd), &mode) != 0;
}

std::unique_ptr<ByteSink> StandardSink(int fd) {
    // Whatever else writes to the stream through the C library writes its
    // bytes too.
    _setmode(fd, _O_BINARY);
    if (IsConsole(fd))
        return std::make_unique<ConsoleSink>(HandleOf(fd));
    return std::make_unique<FileSink>(HandleOf(fd));
}

} // namespace Cli
