// The C library: karvelune.h over the generator's runs (names/Run.h), its
// formats (names/Records.h) and the table of settings (SettingTable.h).
// Every function catches all that the C++ code below it may throw; nothing
// crosses into the caller.
// Only the functions of karvelune.h are seen outside the shared library:
// its declarations are visible, everything else hidden.
#pragma GCC visibility push(default)
#include "karvelune.h"
#pragma GCC visibility pop

#include "CountText.h"
#include "SettingTable.h"

#include "NameDraw.h"
#include "Records.h"
#include "Run.h"
#include "Text.h"
#include "Version.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

using namespace Names;

// An open run and the state that its calls share. A non-empty error text is the lasting stop
// signal: once it is there, both karvelune_next and karvelune_write refuse to go on.
struct karvelune_stream {
    explicit karvelune_stream(Plan plan) : names(std::move(plan)) {}

    NameStream names;
    NameLines lines;
    // Taken from the translate setting at opening; it decides whether karvelune_next gives a
    // French text or a null pointer.
    bool french = false;
    std::string error; // empty: no fault
    int code = KARVELUNE_OK;
    bool pending = false; // a name drawn into `lines` that karvelune_write could not fit
};

// The settings of a stream, a value for each row of the table, and why the
// last call on them failed.
struct karvelune_config {
    Settings::Values values = Settings::Defaults();
    int code = KARVELUNE_OK;
    std::string setting, reason, message;
};

namespace {

static_assert(KARVELUNE_MAX_WORDS == MaxWordCount);

// The constants of karvelune.h name the command line's first formats.
static_assert(Formats[KARVELUNE_FORMAT_TEXT].name == "text" &&
              Formats[KARVELUNE_FORMAT_LIST].name == "list" &&
              Formats[KARVELUNE_FORMAT_CSV].name == "csv" &&
              Formats[KARVELUNE_FORMAT_JSONL].name == "jsonl");

constexpr std::string_view InternalError = "internal error";
constexpr std::string_view NoName = "karvelune_next: no karvelune_name to fill";
constexpr std::string_view NoFormat = "karvelune_write: no such format";
constexpr std::string_view NoRoom = "karvelune_write: no room to write to (NULL)";

bool IsFormat(int format) {
    return format >= 0 && static_cast<std::size_t>(format) < Formats.size();
}

// Whether records may be written in `format` into out[0 .. size).
bool CanWrite(int format, const char* out, std::size_t size) {
    // A null buffer is accepted with size 0, which lets a caller ask for a length before
    // allocating.
    return IsFormat(format) && (out != nullptr || size == 0);
}

// The code of each of the generator's failures.
int CodeOf(Fault fault) {
    switch (fault) {
    case Fault::Program:
        return KARVELUNE_E_INTERNAL;
    case Fault::NotACount:
        return KARVELUNE_E_SYNTAX;
    case Fault::TooLong:
        return KARVELUNE_E_TOO_LONG;
    case Fault::Inverted:
        return KARVELUNE_E_CONFLICT;
    case Fault::NoSuchNames:
        return KARVELUNE_E_NO_SUCH_NAMES;
    case Fault::TooMany:
        return KARVELUNE_E_TOO_MANY;
    case Fault::GaveUp:
        return KARVELUNE_E_GAVE_UP;
    }
    return KARVELUNE_E_INTERNAL;
}

// A text quoted in a message, made valid UTF-8.
std::string Quoted(std::string_view text) {
    std::string quoted = ReplaceInvalidUtf8(text);
    quoted.insert(quoted.begin(), '\'');
    quoted.push_back('\'');
    return quoted;
}

// Records a failure in the config; returns its code. Never throws: a
// config whose text cannot be kept still keeps its code.
int Fail(karvelune_config& config, int code, std::string_view setting, std::string_view reason) {
    // The code is stored before anything that may allocate. If keeping the texts fails, all three
    // are emptied together, so no half-written message stays beside the new code.
    config.code = code;
    try {
        config.setting.assign(setting);
        config.reason.assign(reason);
        config.message = setting.empty() ? std::string(reason)
                                         : std::string(setting) + ": " + std::string(reason);
    } catch (...) {
        config.setting.clear();
        config.reason.clear();
        config.message.clear();
    }
    return code;
}

// Drops what an earlier failure left, so the code and texts describe the latest recorded call.
// Clearing strings does not allocate, so this cannot fail.
int Succeed(karvelune_config& config) {
    config.code = KARVELUNE_OK;
    config.setting.clear();
    config.reason.clear();
    config.message.clear();
    return KARVELUNE_OK;
}

// The setting `name` of a config, or a failure recorded in it.
const Settings::Row* Look(karvelune_config* config, const char* name) {
    // With no config there is nowhere to record the failure. Callers that get nullptr must
    // therefore test the config again: they return the argument code when it is null, and
    // otherwise the code just stored by Fail.
    if (config == nullptr)
        return nullptr;
    if (name == nullptr) {
        Fail(*config, KARVELUNE_E_ARGUMENT, {}, "no setting name (NULL)");
        return nullptr;
    }
    // The name becomes a string view here, which needs a non-null pointer; hence the check above.
    const Settings::Row* row = Settings::Find(name);
    if (row == nullptr)
        Fail(*config, KARVELUNE_E_UNKNOWN_SETTING, {}, "no setting is named " + Quoted(name));
    return row;
}

// Sets a value, given as its bits and sign.
int Set(karvelune_config* config, const char* name, std::uint64_t bits, bool negative,
        const std::string& shown) {
    // The caller passes the number already printed in `shown`, because the bits no longer tell how
    // a negative number was written.
    const Settings::Row* row = Look(config, name);
    if (row == nullptr)
        return config == nullptr ? KARVELUNE_E_ARGUMENT : config->code;
    // A refused value leaves the earlier one in place. Setting \"unique\" to 2, for example,
    // records the message \"unique: must be from 0 to 1, not 2\".
    if (!Settings::InRange(*row, bits, negative)) {
        const karvelune_setting& info = row->info;
        const std::string range =
            info.type == KARVELUNE_TYPE_UINT
                ? std::to_string(info.uleast) + " to " + std::to_string(info.umost)
                : std::to_string(info.least) + " to " + std::to_string(info.most);
        return Fail(*config, KARVELUNE_E_RANGE, info.name,
                    "must be from " + range + ", not " + shown);
    }
    // Marks the value as set even when it equals the default; karvelune_config_is_set reports this
    // flag, and the optional settings take effect through it.
    config->values[Settings::IndexOf(*row)] = {.bits = bits, .set = true};
    return Succeed(*config);
}

// The config's last refusal as karvelune-names says it (without its name
// before and its hint after), which the calls of 1.2 promised: the setting
// named as its option ("--unique: ..."), and the word limit in the window's
// words.
std::string ProgramWords(const karvelune_config& config) {
    switch (config.code) {
    case KARVELUNE_E_TOO_LONG:
        return "Hopla, doucement ! Pas plus de " + std::to_string(MaxWordCount) +
               " mol en tout, sinon le village il déborde de partout !";
    case KARVELUNE_E_CONFLICT:
        return "--min-letters is above --max-letters";
    default:
        break;
    }
    if (config.setting.empty())
        return config.message;
    std::string option = "--" + config.setting;
    std::replace(option.begin(), option.end(), '_', '-');
    return option + ": " + config.reason;
}

// Reads a setting's value as an int64_t or a uint64_t: KARVELUNE_E_RANGE
// when it does not fit.
template <class Integer> int Get(const karvelune_config* config, const char* name, Integer* value) {
    if (config == nullptr || name == nullptr || value == nullptr)
        return KARVELUNE_E_ARGUMENT;
    const Settings::Row* row = Settings::Find(name);
    if (row == nullptr)
        return KARVELUNE_E_UNKNOWN_SETTING;
    const std::uint64_t bits = config->values[Settings::IndexOf(*row)].bits;
    const bool negative =
        row->info.type != KARVELUNE_TYPE_UINT && static_cast<std::int64_t>(bits) < 0;
    const bool fits = std::is_signed_v<Integer>
                          ? negative || bits <= static_cast<std::uint64_t>(INT64_MAX)
                          : !negative;
    if (!fits)
        return KARVELUNE_E_RANGE;
    *value = static_cast<Integer>(bits);
    return KARVELUNE_OK;
}

// Copies `text` into error[0 .. size), cut at a character's boundary, with
// its NUL.
void Tell(std::string_view text, char* error, std::size_t size) {
    if (error == nullptr || size == 0)
        return;
    // One byte is kept for the NUL. The check above rules out size 0, for which this subtraction
    // would wrap.
    std::size_t length = std::min(text.size(), size - 1);
    if (length < text.size()) {
        // Example: \"abé\" is the four bytes 61 62 C3 A9. With size 4 the length starts at 3, byte
        // 3 is the continuation A9, so it drops to 2; byte 2 starts a character, and the buffer
        // receives \"ab\".
        while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
            --length; // the byte after the cut continues a character: cut before it
    }
    std::memcpy(error, text.data(), length);
    error[length] = '\0';
}

// Opens a stream of the config's settings; nullptr with the failure in the
// config.
karvelune_stream* Open(karvelune_config& config) {
    try {
        const RunSettings run = Settings::RunOf(config.values);
        const auto seed = Settings::SeedOf(config.values);
        Plan plan = MakePlan(run, seed ? *seed : FreshSeed());
        auto* stream = new karvelune_stream(std::move(plan));
        stream->french = run.recipe.options.translate;
        Succeed(config);
        return stream;
    } catch (const Names::Failure& refused) {
        Fail(config, CodeOf(refused.Code()), refused.Setting(), refused.Reason());
    } catch (const std::bad_alloc&) {
        Fail(config, KARVELUNE_E_MEMORY, {}, OutOfMemory);
    } catch (...) {
        Fail(config, KARVELUNE_E_INTERNAL, {}, InternalError);
    }
    return nullptr;
}

// The config of the settings of version 1.2 (NULL: the defaults).
void Adopt(karvelune_config& config, const karvelune_settings* settings) {
    if (settings == nullptr)
        return;
    const auto set = [&](const char* name, std::uint64_t bits) {
        // Skips InRange: the counts and bounds span their whole 64-bit types and the switches are
        // reduced to 0 or 1 first, so each value fits its row.
        config.values[Settings::IndexOf(*Settings::Find(name))] = {.bits = bits, .set = true};
    };
    // C callers may pass any non-zero int for on; 7 becomes 1, the largest value a switch's row
    // allows.
    const auto flag = [](int on) -> std::uint64_t { return on != 0 ? 1 : 0; };
    set("prefix", static_cast<std::uint64_t>(settings->prefix));
    set("river", static_cast<std::uint64_t>(settings->river));
    set("place", static_cast<std::uint64_t>(settings->place));
    set("suffix", static_cast<std::uint64_t>(settings->suffix));
    set("complement", static_cast<std::uint64_t>(settings->complement));
    set("translate", flag(settings->translate));
    set("rude", flag(settings->rude));
    set("letters", flag(settings->letters));
    set("count", settings->count);
    set("unique", flag(settings->unique));
    // There, 0 is no bound.
    if (settings->min_letters != 0)
        set("min_letters", settings->min_letters);
    // Passing the 0 on would set a real bound, asking for names of at most zero letters, because
    // the row applies whatever is marked as set.
    if (settings->max_letters != 0)
        set("max_letters", settings->max_letters);
}

// The fields a record holds, which the name's flags choose.
NameOptions FieldsOf(const Settings::Values& values) {
    return Settings::OptionsOf(&values);
}

// The fields of the default settings, for a record written with none.
NameOptions DefaultFields() {
    return Settings::OptionsOf(nullptr);
}

NameOptions FieldsOf(const karvelune_settings* settings) {
    if (settings == nullptr)
        return DefaultFields();
    return {.translate = settings->translate != 0,
            .rude = settings->rude != 0,
            .letters = settings->letters != 0};
}

NameOptions FieldsOf(const karvelune_config* config) {
    return config == nullptr ? DefaultFields() : FieldsOf(config->values);
}

// (GCC 12 takes the letter count's line, 35 bytes at most, for a longer
// copy once the writers below are inlined into Output's: -Warray-bounds and
// -Wstringop-overflow are false alarms from here to WriteNames.)
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#endif

// An output into out[0 .. room): what fits of everything appended, and the
// whole length.
class Output {
  public:
    Output(char* out, std::size_t room) : out_(out), room_(room) {}

    void Append(std::string_view text) {
        // Past the room, the place written at stays its end.
        const std::size_t at = std::min(length_, room_);
        if (text.size() <= room_ - at) [[likely]]
            std::copy_n(text.data(), text.size(), out_ + at); // an empty view may be null
        else
            std::copy_n(text.data(), room_ - at, out_ + at);
        length_ += text.size();
    }
    // A name's line, copied a block at a time (reading into the line's room
    // and writing past the text into out's, which the next text overwrites)
    // where both have the room: no call to a copy routine for a few bytes.
    void Append(const PaddedText& text) {
        constexpr std::size_t Block = PaddedWord::Room;
        const std::size_t at = std::min(length_, room_);
        if (!text.padded || room_ - at < text.size() + Block) {
            Append(static_cast<std::string_view>(text));
            return;
        }
        // Two blocks as such, where a loop would become a call to memcpy
        // again (a default name fits in them); memcpy, where std::copy_n
        // calls memmove: the texts never overlap.
        const char* from = text.data();
        char* to = out_ + at;
        std::memcpy(to, from, Block);
        if (text.size() > Block)
            std::memcpy(to + Block, from + Block, Block);
        for (std::size_t done = 2 * Block; done < text.size(); done += Block)
            std::memcpy(to + done, from + done, Block);
        length_ += text.size();
    }
    void Append(char c) {
        if (length_ < room_) [[likely]]
            out_[length_] = c;
        ++length_;
    }
    std::size_t Length() const { return length_; }

  private:
    char* out_;
    std::size_t room_, length_ = 0;
};

// Writes with `write(output)` into out[0 .. size) the way snprintf does: at
// most `size` - 1 bytes, then a NUL (nothing when `size` is 0). Returns the
// whole length.
template <class Write> std::ptrdiff_t WriteBounded(char* out, std::size_t size, Write write) {
    Output output(out, size == 0 ? 0 : size - 1);
    write(output);
    if (size != 0)
        out[std::min(output.Length(), size - 1)] = '\0';
    return output.Length() > static_cast<std::size_t>(std::numeric_limits<std::ptrdiff_t>::max())
               ? -1
               : static_cast<std::ptrdiff_t>(output.Length());
}

template <class Write>
std::ptrdiff_t FormatInto(NameOptions fields, int format, char* out, std::size_t size,
                          Write write) noexcept {
    if (!CanWrite(format, out, size))
        return -1;
    return WriteBounded(out, size, [&](Output& output) {
        WithFormat(static_cast<Format>(format), [&]<Format F>(std::integral_constant<Format, F> f) {
            write(f, output, fields);
        });
    });
}

std::ptrdiff_t Header(NameOptions fields, int format, char* out, std::size_t size) {
    return FormatInto(fields, format, out, size,
                      [&]<Format F>(std::integral_constant<Format, F>, Output& output,
                                    NameOptions shown) { WriteHeader<F>(output, shown); });
}

// A caller's name, its texts made valid UTF-8 (a stream's are already) and
// written in `format`.
std::ptrdiff_t Record(NameOptions fields, int format, const karvelune_name* name, char* out,
                      std::size_t size) noexcept {
    if (name == nullptr || name->name == nullptr)
        return -1;
    try {
        std::string nameText, frenchText;
        NameFields record{.name = name->name,
                          .french = name->french != nullptr ? name->french : "",
                          .letters = name->letters};
        if (!ValidUtf8(record.name))
            record.name = nameText = ReplaceInvalidUtf8(record.name);
        if (!ValidUtf8(record.french))
            record.french = frenchText = ReplaceInvalidUtf8(record.french);
        return FormatInto(
            fields, format, out, size,
            [&]<Format F>(std::integral_constant<Format, F>, Output& output, NameOptions shown) {
                WriteRecord<F>(output, record, shown);
            });
    } catch (...) { // out of memory for the replaced text
        return -1;
    }
}

// The records of the stream's names that fit in out[0 .. size): drawn in
// place where they can be (records of the name alone, in a format whose
// frame is known, from a stream that draws in place), else written from the
// lines they are drawn into. Each format's out of line: karvelune_write
// stays small, and a JIT compiles only the writer in use.
template <Format F>
[[gnu::noinline]] std::size_t WriteNames(karvelune_stream& stream, NameOptions fields, char* out,
                                         std::size_t size, std::size_t* needed) {
    const bool inPlace =
        NameFrame<F>.framed && !fields.translate && !fields.letters && stream.names.InPlace();
    std::size_t used = 0;
    for (;;) {
        if (!stream.pending) {
            if (inPlace)
                used += stream.names.WriteFramed(out + used, size - used, NameFrame<F>);
            if (!stream.names.Next(stream.lines))
                return used;
            stream.pending = true;
        }
        Output record(out + used, size - used);
        WriteRecord<F>(record, stream.lines, fields);
        if (record.Length() > size - used) {
            if (used == 0 && needed != nullptr)
                *needed = record.Length();
            return used;
        }
        used += record.Length();
        stream.pending = false;
    }
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// Records a fault of the stream, its code and its text; a text that cannot
// be kept is a shortage of memory ("out of memory" fits in the string
// itself).
void Fail(karvelune_stream& stream, int code, std::string_view text) noexcept {
    try {
        stream.error.assign(text);
        stream.code = code;
    } catch (...) {
        stream.error.assign(OutOfMemory);
        stream.code = KARVELUNE_E_MEMORY;
    }
}

// Records what a call on the stream threw as the stream's fault; called
// inside a catch block.
void Fail(karvelune_stream& stream) noexcept {
    try {
        throw;
    } catch (const Names::Failure& fault) {
        Fail(stream, CodeOf(fault.Code()), fault.what());
    } catch (const std::bad_alloc&) {
        Fail(stream, KARVELUNE_E_MEMORY, OutOfMemory);
    } catch (...) {
        Fail(stream, KARVELUNE_E_INTERNAL, InternalError);
    }
}

} // namespace

extern "C" {

void karvelune_settings_init(karvelune_settings* settings) {
    if (settings == nullptr)
        return;
    // The table's defaults, read without allocating.
    const auto value = [](const char* name) {
        return Settings::DefaultOf(*Settings::Find(name)).bits;
    };
    const auto count = [&](const char* name) { return static_cast<std::int64_t>(value(name)); };
    const auto flag = [&](const char* name) { return value(name) != 0 ? 1 : 0; };
    *settings = karvelune_settings{
        .prefix = count("prefix"),
        .river = count("river"),
        .place = count("place"),
        .suffix = count("suffix"),
        .complement = count("complement"),
        .translate = flag("translate"),
        .rude = flag("rude"),
        .letters = flag("letters"),
        .count = value("count"),
        .unique = flag("unique"),
        .min_letters = 0,
        .max_letters = 0,
    };
}

karvelune_stream* karvelune_open(const karvelune_settings* settings, std::uint64_t seed,
                                 char* error, std::size_t errsize) {
    try {
        karvelune_config config;
        Adopt(config, settings);
        config.values[Settings::IndexOf(*Settings::Find("seed"))] = {.bits = seed, .set = true};
        karvelune_stream* stream = Open(config);
        Tell(ProgramWords(config), error, errsize);
        return stream;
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
        Fail(*stream, KARVELUNE_E_ARGUMENT, NoName);
        return -1;
    }
    try {
        if (stream->pending)
            stream->pending = false;
        else if (!stream->names.Next(stream->lines))
            return 0;
        NameLines& lines = stream->lines;
        *name = karvelune_name{
            .name = lines.name.CString(),
            .french = stream->french ? lines.french.CString() : nullptr,
            .letters = LetterCount(lines),
        };
        return 1;
    } catch (...) {
        Fail(*stream);
    }
    return -1;
}

std::ptrdiff_t karvelune_write(karvelune_stream* stream, const karvelune_config* config, int format,
                               char* out, std::size_t size, std::size_t* needed) {
    if (needed != nullptr)
        *needed = 0;
    if (stream == nullptr || !stream->error.empty())
        return -1;
    if (!CanWrite(format, out, size)) {
        Fail(*stream, KARVELUNE_E_ARGUMENT, IsFormat(format) ? NoRoom : NoFormat);
        return -1;
    }
    try {
        const NameOptions fields = FieldsOf(config);
        std::size_t used = 0;
        WithFormat(static_cast<Format>(format), [&]<Format F>(std::integral_constant<Format, F>) {
            used = WriteNames<F>(*stream, fields, out, size, needed);
        });
        return static_cast<std::ptrdiff_t>(
            std::min<std::size_t>(used, std::numeric_limits<std::ptrdiff_t>::max()));
    } catch (...) {
        Fail(*stream);
    }
    return -1;
}

const char* karvelune_error(const karvelune_stream* stream) {
    if (stream == nullptr)
        return "no stream (NULL)";
    // Points into the stream's own string: empty when there is no fault, and gone once the stream
    // is closed.
    return stream->error.c_str();
}

int karvelune_error_code(const karvelune_stream* stream) {
    return stream != nullptr ? stream->code : KARVELUNE_E_ARGUMENT;
}

std::uint64_t karvelune_seed(const karvelune_stream* stream) {
    // The result 0 for a null stream is also a possible seed, so it does not serve as an error
    // check.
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
    // The table's texts are literals, each ended by its NUL.
    if (!IsFormat(format))
        return nullptr;
    return Formats[static_cast<std::size_t>(format)].name.data();
}

const char* karvelune_format_summary(int format) {
    if (!IsFormat(format))
        return nullptr;
    return Formats[static_cast<std::size_t>(format)].summary.data();
}

// Matches the whole name exactly, case included. The result is the number that the other format
// functions take.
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
    // The pointer's type picks the overload of FieldsOf: this pair reads the settings struct, the
    // config pair below reads a config's values.
    return Header(FieldsOf(settings), format, out, size);
}

std::ptrdiff_t karvelune_format_record(const karvelune_settings* settings, int format,
                                       const karvelune_name* name, char* out, std::size_t size) {
    return Record(FieldsOf(settings), format, name, out, size);
}

std::ptrdiff_t karvelune_config_format_header(const karvelune_config* config, int format, char* out,
                                              std::size_t size) {
    return Header(FieldsOf(config), format, out, size);
}

std::ptrdiff_t karvelune_config_format_record(const karvelune_config* config, int format,
                                              const karvelune_name* name, char* out,
                                              std::size_t size) {
    return Record(FieldsOf(config), format, name, out, size);
}

// Walks the table in row order: null gives the first setting, and the last one gives null. A
// pointer that is not from the table also gives null, which ends a caller's loop.
const karvelune_setting* karvelune_setting_next(const karvelune_setting* previous) {
    const Settings::Table& rows = Settings::Rows();
    if (previous == nullptr)
        return &rows.front().info;
    const Settings::Row* row = Settings::RowOf(previous);
    if (row == nullptr || row + 1 == rows.data() + rows.size())
        return nullptr;
    return &(row + 1)->info;
}

const karvelune_setting* karvelune_setting_by_name(const char* name) {
    if (name == nullptr)
        return nullptr;
    const Settings::Row* row = Settings::Find(name);
    // Points into the table, which lives as long as the program, so the caller has nothing to
    // free.
    return row != nullptr ? &row->info : nullptr;
}

int karvelune_count_read(const char* text, std::int32_t* out) {
    if (text == nullptr || out == nullptr)
        return KARVELUNE_E_ARGUMENT;
    return Settings::ReadCountText(text, *out);
}

std::ptrdiff_t karvelune_text_utf8(const char* text, std::size_t length, char* out,
                                   std::size_t size) {
    if ((text == nullptr && length > 0) || (out == nullptr && size > 0))
        return -1;
    return WriteBounded(out, size, [&](Output& output) {
        ForEachValidUtf8Part(std::string_view(text, length),
                             [&](std::string_view part) { output.Append(part); });
    });
}

karvelune_config* karvelune_config_new(void) {
    try {
        return new karvelune_config; // its values are allocated too
    } catch (...) {
        return nullptr;
    }
}

// Copies the values with their set flags, but not the last failure: the copy starts with an OK
// code and empty texts.
karvelune_config* karvelune_config_dup(const karvelune_config* config) {
    if (config == nullptr)
        return nullptr;
    try {
        auto* copy = new karvelune_config;
        copy->values = config->values;
        return copy;
    } catch (...) {
        return nullptr;
    }
}

void karvelune_config_free(karvelune_config* config) {
    delete config;
}

int karvelune_config_set_int(karvelune_config* config, const char* name, std::int64_t value) {
    try {
        // The sign is passed beside the bits because the cast turns -1 into 18446744073709551615,
        // which an unsigned row would otherwise accept.
        return Set(config, name, static_cast<std::uint64_t>(value), value < 0,
                   std::to_string(value));
    } catch (...) {
        // Catches a failure to build the number's text or the message; the value is stored after
        // those steps, so it is unchanged.
        return config != nullptr ? Fail(*config, KARVELUNE_E_MEMORY, {}, OutOfMemory)
                                 : KARVELUNE_E_ARGUMENT;
    }
}

int karvelune_config_set_uint(karvelune_config* config, const char* name, std::uint64_t value) {
    try {
        // Works on signed rows as well, up to 9223372036854775807; InRange refuses anything above
        // that.
        return Set(config, name, value, false, std::to_string(value));
    } catch (...) {
        return config != nullptr ? Fail(*config, KARVELUNE_E_MEMORY, {}, OutOfMemory)
                                 : KARVELUNE_E_ARGUMENT;
    }
}

int karvelune_config_reset(karvelune_config* config, const char* name) {
    try {
        const Settings::Row* row = Look(config, name);
        if (row == nullptr)
            return config == nullptr ? KARVELUNE_E_ARGUMENT : config->code;
        const std::size_t at = Settings::IndexOf(*row);
        // Takes over the default's cleared flag with its bits, so the setting counts as not set
        // and an optional one goes back to none.
        config->values[at] = Settings::Defaults()[at];
        return Succeed(*config);
    } catch (...) {
        return config != nullptr ? Fail(*config, KARVELUNE_E_MEMORY, {}, OutOfMemory)
                                 : KARVELUNE_E_ARGUMENT;
    }
}

int karvelune_config_get_int(const karvelune_config* config, const char* name,
                             std::int64_t* value) {
    return Get(config, name, value);
}

int karvelune_config_get_uint(const karvelune_config* config, const char* name,
                              std::uint64_t* value) {
    return Get(config, name, value);
}

int karvelune_config_is_set(const karvelune_config* config, const char* name) {
    if (config == nullptr || name == nullptr)
        return -1;
    const Settings::Row* row = Settings::Find(name);
    // -1 for an unknown name, otherwise 1 or 0 for whether a caller has set it.
    return row == nullptr ? -1 : config->values[Settings::IndexOf(*row)].set ? 1 : 0;
}

karvelune_stream* karvelune_config_open(karvelune_config* config) {
    if (config == nullptr)
        return nullptr;
    // The config remains the caller's and can be opened again. If it holds no seed, each opening
    // draws a fresh one.
    return Open(*config);
}

int karvelune_config_code(const karvelune_config* config) {
    return config != nullptr ? config->code : KARVELUNE_E_ARGUMENT;
}

const char* karvelune_config_error(const karvelune_config* config) {
    // The text belongs to the config; a later call that records a result may change it, so copy it
    // if it has to last.
    return config != nullptr ? config->message.c_str() : "no config (NULL)";
}

const char* karvelune_config_error_setting(const karvelune_config* config) {
    // Empty as well when the failure concerns no single setting, such as running out of memory, so
    // an empty text does not mean success.
    return config != nullptr ? config->setting.c_str() : "";
}

const char* karvelune_config_error_reason(const karvelune_config* config) {
    return config != nullptr ? config->reason.c_str() : "no config (NULL)";
}

} // extern "C"
