// The C library: karvelune.h over the generator's runs (names/Run.h) and
// formats (names/Records.h). Every function catches all that the C++ code
// below it may throw; nothing crosses into the caller.
// Only the functions of karvelune.h are seen outside the shared library:
// its declarations are visible, everything else hidden.
#pragma GCC visibility push(default)
#include "karvelune.h"
#pragma GCC visibility pop

#include "Composer.h"
#include "Exception.h"
#include "NameDraw.h"
#include "ReadCount.h"
#include "Records.h"
#include "Run.h"
#include "Version.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <string_view>

using namespace Names;

struct karvelune_stream {
    explicit karvelune_stream(Plan plan) : names(std::move(plan)) {}

    NameStream names;
    NameLines lines;
    bool french = false;
    std::string error; // empty: no fault
};

namespace {

// The library's formats are the command line's, in its order.
static_assert(Formats.size() == 4 && Formats[KARVELUNE_FORMAT_TEXT].name == "text" &&
              Formats[KARVELUNE_FORMAT_LIST].name == "list" &&
              Formats[KARVELUNE_FORMAT_CSV].name == "csv" &&
              Formats[KARVELUNE_FORMAT_JSONL].name == "jsonl");

constexpr std::string_view InternalError = "internal error";

// A count as the generator holds it: the window's fields hold 32-bit
// integers, and a count beyond them is over the word limit anyway, or
// leaves its group out.
std::int32_t GroupCount(std::int64_t count) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        count, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

karvelune_settings Defaults() {
    karvelune_settings settings;
    karvelune_settings_init(&settings);
    return settings;
}

NameOptions FieldsOf(const karvelune_settings& settings) {
    return {.translate = settings.translate != 0,
            .fourtz = settings.rude != 0,
            .countLetters = settings.letters != 0};
}

RunSettings RunSettingsOf(const karvelune_settings& settings) {
    RunSettings run{
        .recipe = {.counts = {.prefix = GroupCount(settings.prefix),
                              .river = GroupCount(settings.river),
                              .place = GroupCount(settings.place),
                              .suffix = GroupCount(settings.suffix),
                              .complement = GroupCount(settings.complement)},
                   .options = FieldsOf(settings)},
        .count = settings.count,
        .unique = settings.unique != 0,
        .minLetters = std::nullopt,
        .maxLetters = std::nullopt,
    };
    if (settings.min_letters != 0)
        run.minLetters = settings.min_letters;
    if (settings.max_letters != 0)
        run.maxLetters = settings.max_letters;
    return run;
}

// Copies `text` into error[0 .. size), cut at a character's boundary, with
// its NUL.
void Tell(std::string_view text, char* error, std::size_t size) {
    if (error == nullptr || size == 0)
        return;
    std::size_t length = std::min(text.size(), size - 1);
    if (length < text.size()) {
        while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
            --length; // the byte after the cut continues a character: cut before it
    }
    std::memcpy(error, text.data(), length);
    error[length] = '\0';
}

// An output into the caller's buffer, the way snprintf writes: what fits
// of everything appended, and the whole length.
class BoundedOutput {
  public:
    BoundedOutput(char* out, std::size_t size) : out_(out), room_(size == 0 ? 0 : size - 1) {}

    void Append(std::string_view text) {
        if (written_ < room_ && !text.empty()) { // an empty view may be null
            const std::size_t part = std::min(text.size(), room_ - written_);
            std::memcpy(out_ + written_, text.data(), part);
            written_ += part;
        }
        length_ += text.size();
    }
    void Append(char c) {
        if (written_ < room_)
            out_[written_++] = c;
        ++length_;
    }
    // Ends the text with its NUL; the whole length.
    std::ptrdiff_t Finish(std::size_t size) {
        if (size != 0)
            out_[written_] = '\0';
        return length_ > static_cast<std::size_t>(std::numeric_limits<std::ptrdiff_t>::max())
                   ? -1
                   : static_cast<std::ptrdiff_t>(length_);
    }

  private:
    char* out_;
    std::size_t room_, written_ = 0, length_ = 0;
};

template <class Write>
std::ptrdiff_t FormatInto(const karvelune_settings* settings, int format, char* out,
                          std::size_t size, Write write) noexcept {
    if (format < 0 || static_cast<std::size_t>(format) >= Formats.size() ||
        (out == nullptr && size != 0))
        return -1;
    const NameOptions fields = FieldsOf(settings != nullptr ? *settings : Defaults());
    BoundedOutput output(out, size);
    WithFormat(static_cast<Format>(format),
               [&]<Format F>(std::integral_constant<Format, F> f) { write(f, output, fields); });
    return output.Finish(size);
}

} // namespace

extern "C" {

void karvelune_settings_init(karvelune_settings* settings) {
    if (settings == nullptr)
        return;
    const auto count = [](const std::string& text) -> std::int64_t { return ReadCount(text); };
    try {
        *settings = karvelune_settings{
            .prefix = count(StartingCounts.prefix),
            .river = count(StartingCounts.river),
            .place = count(StartingCounts.place),
            .suffix = count(StartingCounts.suffix),
            .complement = count(StartingCounts.complement),
            .translate = 0,
            .rude = 0,
            .letters = 0,
            .count = RunSettings{}.count,
            .unique = 0,
            .min_letters = 0,
            .max_letters = 0,
        };
    } catch (...) { // the starting counts are numbers: never here
        *settings = karvelune_settings{};
    }
}

karvelune_stream* karvelune_open(const karvelune_settings* settings, std::uint64_t seed,
                                 char* error, std::size_t errsize) {
    try {
        const karvelune_settings asked = settings != nullptr ? *settings : Defaults();
        Plan plan = MakePlan(RunSettingsOf(asked), seed);
        auto* stream = new karvelune_stream(std::move(plan));
        stream->french = asked.translate != 0;
        Tell("", error, errsize);
        return stream;
    } catch (const Exception& refused) {
        Tell(refused.Message(), error, errsize);
    } catch (const RunError& refused) {
        Tell(refused.what(), error, errsize);
    } catch (const std::bad_alloc&) {
        Tell(OutOfMemory, error, errsize);
    } catch (...) {
        Tell(InternalError, error, errsize);
    }
    return nullptr;
}

int karvelune_next(karvelune_stream* stream, karvelune_name* name) {
    if (stream == nullptr)
        return -1;
    if (!stream->error.empty())
        return -1;
    if (name == nullptr) {
        stream->error = "karvelune_next: no karvelune_name to fill";
        return -1;
    }
    try {
        if (!stream->names.Next(stream->lines))
            return 0;
        NameLines& lines = stream->lines;
        *name = karvelune_name{
            .name = lines.native.CString(),
            .french = stream->french ? lines.french.CString() : nullptr,
            .letters = LetterCount(lines),
        };
        return 1;
    } catch (const RunError& fault) {
        stream->error = fault.what();
    } catch (const std::bad_alloc&) {
        stream->error = OutOfMemory;
    } catch (...) {
        stream->error = InternalError;
    }
    return -1;
}

const char* karvelune_error(const karvelune_stream* stream) {
    if (stream == nullptr)
        return "no stream (NULL)";
    return stream->error.c_str();
}

std::uint64_t karvelune_seed(const karvelune_stream* stream) {
    return stream != nullptr ? stream->names.RunPlan().seed : 0;
}

void karvelune_close(karvelune_stream* stream) {
    delete stream;
}

std::uint64_t karvelune_fresh_seed(void) {
    try {
        return FreshSeed();
    } catch (...) { // no entropy to be had: the clock still differs from run to run
        return static_cast<std::uint64_t>(
            std::chrono::high_resolution_clock::now().time_since_epoch().count());
    }
}

const char* karvelune_version(void) {
    return ProgramVersion;
}

int karvelune_format_count(void) {
    return static_cast<int>(Formats.size());
}

const char* karvelune_format_name(int format) {
    // The table's names are literals, each ended by its NUL.
    if (format < 0 || static_cast<std::size_t>(format) >= Formats.size())
        return nullptr;
    return Formats[static_cast<std::size_t>(format)].name.data();
}

int karvelune_format_find(const char* name) {
    if (name == nullptr)
        return -1;
    for (std::size_t format = 0; format < Formats.size(); ++format) {
        if (Formats[format].name == name)
            return static_cast<int>(format);
    }
    return -1;
}

std::ptrdiff_t karvelune_format_header(const karvelune_settings* settings, int format, char* out,
                                       std::size_t size) {
    return FormatInto(settings, format, out, size,
                      [&]<Format F>(std::integral_constant<Format, F>, BoundedOutput& output,
                                    NameOptions fields) { WriteHeader<F>(output, fields); });
}

std::ptrdiff_t karvelune_format_record(const karvelune_settings* settings, int format,
                                       const karvelune_name* name, char* out, std::size_t size) {
    if (name == nullptr || name->name == nullptr)
        return -1;
    const NameFields fields{.name = name->name,
                            .french = name->french != nullptr ? name->french : "",
                            .letters = name->letters};
    return FormatInto(settings, format, out, size,
                      [&]<Format F>(std::integral_constant<Format, F>, BoundedOutput& output,
                                    NameOptions shown) { WriteRecord<F>(output, fields, shown); });
}

} // extern "C"
