// The C library's interface on any settings, given both through the struct
// of 1.2 (karvelune_open) and by name (karvelune_config), with values out of
// range, unknown names, resets and copies among the calls by name, on any
// seed, buffer sizes and format numbers:
//   - no call crashes or leaks (the sanitizers watch);
//   - a config holds what its calls leave in it: a value out of a setting's
//     range is refused with KARVELUNE_E_RANGE and changes nothing, an
//     unknown name is refused, a reset puts the default back;
//   - both ways refuse what the generator's own plan (names/Run.h) refuses,
//     with its code and its text (cut to the caller's buffer at a
//     character's boundary), and otherwise give the plan's names, the same
//     through both, in the same records;
//   - every header and record is formatted the way snprintf writes,
//     whatever the buffer's size, as the generator's writers write it;
//   - a caller's name and rendering, any bytes, come out as valid UTF-8,
//     each part a decoder cannot read replaced by U+FFFD as WHATWG's
//     decoder replaces it.
#include "FuzzCheck.h"
#include "FuzzRun.h"
#include "Records.h"
#include "karvelune.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace Names;

namespace {

constexpr auto Int64Most = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());

// The settings the library lists, by name.
std::map<std::string, const karvelune_setting*> ListedSettings() {
    std::map<std::string, const karvelune_setting*> settings;
    for (const karvelune_setting* setting = karvelune_setting_next(nullptr); setting != nullptr;
         setting = karvelune_setting_next(setting))
        Require(settings.emplace(setting->name, setting).second, "a setting listed twice",
                setting->name);
    return settings;
}

const std::map<std::string, const karvelune_setting*>& Listed() {
    static const auto settings = ListedSettings();
    return settings;
}

// Whether a value, as its 64 bits and sign, is in the setting's range as
// the setting tells it.
bool InRange(const karvelune_setting& setting, std::uint64_t bits, bool negative) {
    if (setting.type == KARVELUNE_TYPE_UINT)
        return !negative && bits >= setting.uleast && bits <= setting.umost;
    if (!negative && bits > Int64Most)
        return false;
    const auto value = static_cast<std::int64_t>(bits);
    return value >= setting.least && value <= setting.most;
}

std::uint64_t Default(const karvelune_setting& setting) {
    return setting.type == KARVELUNE_TYPE_UINT ? setting.ufallback
                                               : static_cast<std::uint64_t>(setting.fallback);
}

// A config and what it should hold: each setting's value (its 64 bits) and
// whether it was set. Every call is checked against it, and then every
// setting read back.
class ConfigModel {
  public:
    ConfigModel() : config_(karvelune_config_new()) {
        Require(config_ != nullptr, "no config");
        for (const auto& [name, setting] : Listed())
            values_[name] = {Default(*setting), false};
        Check();
    }

    karvelune_config* Get() const { return config_.get(); }

    // Sets `name` (a setting's or any other) to `bits` by set_uint, or to
    // them as a signed value by set_int.
    void Set(const std::string& name, std::uint64_t bits, bool bySigned) {
        const bool negative = bySigned && bits > Int64Most;
        const int code = bySigned ? karvelune_config_set_int(config_.get(), name.c_str(),
                                                             static_cast<std::int64_t>(bits))
                                  : karvelune_config_set_uint(config_.get(), name.c_str(), bits);
        const auto listed = Listed().find(name);
        if (listed == Listed().end()) {
            CheckUnknown(name, code);
            return;
        }
        const karvelune_setting& setting = *listed->second;
        if (InRange(setting, bits, negative)) {
            CheckSucceeded(code, name);
            values_[name] = {bits, true};
        } else {
            Require(code == KARVELUNE_E_RANGE, "a value out of range is not refused", name);
            CheckFailure(code, name);
        }
        Check();
    }

    // A value out of the setting's range, as its range allows one: the
    // value is refused and left as it was.
    void SetOutOfRange(const karvelune_setting& setting, std::uint64_t any) {
        struct Outside {
            std::uint64_t bits;
            bool bySigned;
        };
        std::vector<Outside> outside;
        if (setting.type == KARVELUNE_TYPE_UINT) {
            if (setting.uleast > 0)
                outside.push_back({setting.uleast - 1 - any % setting.uleast, false});
            if (setting.umost < std::numeric_limits<std::uint64_t>::max())
                outside.push_back({setting.umost + 1 + any % ~setting.umost, false});
            outside.push_back({~(any % Int64Most), true}); // -1 and below
        } else {
            const auto least = static_cast<std::uint64_t>(setting.least);
            const auto most = static_cast<std::uint64_t>(setting.most);
            const auto lowest =
                static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::min());
            if (least != lowest)
                outside.push_back({least - 1 - any % (least - lowest), true});
            if (most != Int64Most)
                outside.push_back({most + 1 + any % (Int64Most - most), true});
            outside.push_back({(Int64Most + 1) + any % (Int64Most + 1), false});
        }
        const Outside value = outside[any % outside.size()];
        Set(setting.name, value.bits, value.bySigned);
        Require(karvelune_config_code(config_.get()) == KARVELUNE_E_RANGE,
                "a value out of range is taken", setting.name);
    }

    void Reset(const std::string& name) {
        const int code = karvelune_config_reset(config_.get(), name.c_str());
        const auto listed = Listed().find(name);
        if (listed == Listed().end()) {
            CheckUnknown(name, code);
            return;
        }
        CheckSucceeded(code, name);
        values_[name] = {Default(*listed->second), false};
        Check();
    }

    // The calls that have no config or no name.
    void WithoutArguments() const {
        Require(karvelune_config_set_int(nullptr, "count", 1) == KARVELUNE_E_ARGUMENT &&
                    karvelune_config_set_uint(nullptr, "count", 1) == KARVELUNE_E_ARGUMENT &&
                    karvelune_config_reset(nullptr, "count") == KARVELUNE_E_ARGUMENT &&
                    karvelune_config_open(nullptr) == nullptr &&
                    karvelune_config_code(nullptr) == KARVELUNE_E_ARGUMENT,
                "a call without a config");
        Require(karvelune_config_set_uint(config_.get(), nullptr, 1) == KARVELUNE_E_ARGUMENT &&
                    karvelune_config_code(config_.get()) == KARVELUNE_E_ARGUMENT &&
                    karvelune_config_reset(config_.get(), nullptr) == KARVELUNE_E_ARGUMENT,
                "a call without a name");
        std::uint64_t value = 0;
        std::int64_t signedValue = 0;
        Require(
            karvelune_config_get_uint(config_.get(), nullptr, &value) == KARVELUNE_E_ARGUMENT &&
                karvelune_config_get_int(config_.get(), "count", nullptr) == KARVELUNE_E_ARGUMENT &&
                karvelune_config_get_int(nullptr, "count", &signedValue) == KARVELUNE_E_ARGUMENT &&
                karvelune_config_is_set(config_.get(), nullptr) == -1,
            "a read without its arguments");
        Check();
    }

    // A copy in place of the config: the same values, and no failure.
    void Copy() {
        ConfigPtr copy(karvelune_config_dup(config_.get()));
        Require(copy != nullptr, "a config does not copy");
        Require(karvelune_config_code(copy.get()) == KARVELUNE_OK &&
                    std::string_view(karvelune_config_error(copy.get())).empty(),
                "a copy keeps a failure");
        config_ = std::move(copy);
        Check();
    }

    // Every setting reads back as expected, as a signed and as an unsigned
    // value where it fits each.
    void Check() const {
        for (const auto& [name, expected] : values_) {
            const karvelune_setting& setting = *Listed().at(name);
            Require(karvelune_config_is_set(config_.get(), name.c_str()) == (expected.set ? 1 : 0),
                    "a setting is set, or not, as it should not be", name);
            std::uint64_t value = 0;
            const int unsignedCode = karvelune_config_get_uint(config_.get(), name.c_str(), &value);
            const bool negative = setting.type != KARVELUNE_TYPE_UINT && expected.bits > Int64Most;
            Require(negative ? unsignedCode == KARVELUNE_E_RANGE
                             : unsignedCode == KARVELUNE_OK && value == expected.bits,
                    "a setting reads back wrong, unsigned", name);
            std::int64_t signedValue = 0;
            const int signedCode =
                karvelune_config_get_int(config_.get(), name.c_str(), &signedValue);
            const bool tooLarge = setting.type == KARVELUNE_TYPE_UINT && expected.bits > Int64Most;
            Require(tooLarge ? signedCode == KARVELUNE_E_RANGE
                             : signedCode == KARVELUNE_OK &&
                                   signedValue == static_cast<std::int64_t>(expected.bits),
                    "a setting reads back wrong, signed", name);
        }
    }

  private:
    struct Value {
        std::uint64_t bits;
        bool set;
    };

    void CheckSucceeded(int code, const std::string& name) const {
        Require(code == KARVELUNE_OK && karvelune_config_code(config_.get()) == KARVELUNE_OK &&
                    std::string_view(karvelune_config_error(config_.get())).empty() &&
                    std::string_view(karvelune_config_error_setting(config_.get())).empty(),
                "a call on a setting fails", name);
    }

    // A failure about one setting: its code kept, its text "name: reason".
    void CheckFailure(int code, const std::string& name) const {
        const std::string_view reason = karvelune_config_error_reason(config_.get());
        Require(karvelune_config_code(config_.get()) == code &&
                    karvelune_config_error_setting(config_.get()) == name && !reason.empty() &&
                    karvelune_config_error(config_.get()) == name + ": " + std::string(reason),
                "a refusal does not name its setting", karvelune_config_error(config_.get()));
    }

    void CheckUnknown(const std::string& name, int code) const {
        Require(karvelune_setting_by_name(name.c_str()) == nullptr,
                "the library finds a setting it does not list", name);
        Require(code == KARVELUNE_E_UNKNOWN_SETTING && karvelune_config_code(config_.get()) == code,
                "an unknown name is not refused", name);
        const std::string_view error = karvelune_config_error(config_.get());
        Require(std::string_view(karvelune_config_error_setting(config_.get())).empty() &&
                    error == karvelune_config_error_reason(config_.get()) && !error.empty() &&
                    Utf8Length(error).has_value(),
                "the refusal of an unknown name", error);
        std::uint64_t value = 0;
        Require(karvelune_config_get_uint(config_.get(), name.c_str(), &value) ==
                        KARVELUNE_E_UNKNOWN_SETTING &&
                    karvelune_config_is_set(config_.get(), name.c_str()) == -1,
                "an unknown name reads", name);
        Check();
    }

    ConfigPtr config_;
    std::map<std::string, Value> values_;
};

// A setting of the struct of 1.2, set by name: its value, or a reset (a
// letter bound of 0, which there means none).
struct Intended {
    const char* name;
    std::uint64_t bits;
    bool bySigned;
    bool reset;
};

std::vector<Intended> ByName(const karvelune_settings& s) {
    const auto count = [](const char* name, std::int64_t value) {
        return Intended{name, static_cast<std::uint64_t>(value), true, false};
    };
    const auto flag = [](const char* name, int on) {
        return Intended{name, on != 0 ? 1u : 0u, false, false};
    };
    const auto bound = [](const char* name, std::uint64_t value) {
        return Intended{name, value, false, value == 0};
    };
    return {count("prefix", s.prefix),
            count("river", s.river),
            count("place", s.place),
            count("suffix", s.suffix),
            count("complement", s.complement),
            flag("translate", s.translate),
            flag("rude", s.rude),
            flag("letters", s.letters),
            Intended{"count", s.count, false, false},
            flag("unique", s.unique),
            bound("min_letters", s.min_letters),
            bound("max_letters", s.max_letters)};
}

// A text in a buffer: the whole length `write(out, size)` returns, written
// the way snprintf writes.
using Writer = std::function<std::ptrdiff_t(char* out, std::size_t size)>;

std::string Whole(const Writer& write, std::string_view what) {
    const std::ptrdiff_t length = write(nullptr, 0);
    Require(length >= 0, "a text has no length", what);
    std::string text(static_cast<std::size_t>(length) + 1, '#');
    Require(write(text.data(), text.size()) == length && text.back() == '\0',
            "a whole text is not written whole", what);
    text.pop_back();
    return text;
}

// Into a buffer of `size` bytes: the start of the whole text, its NUL, not
// a byte past the buffer, and the whole length returned.
void CheckCut(const Writer& write, const std::string& whole, std::size_t size,
              std::string_view what) {
    std::vector<char> part(size + 1, '#');
    Require(write(size == 0 ? nullptr : part.data(), size) ==
                static_cast<std::ptrdiff_t>(whole.size()),
            "a cut text does not tell its length", what);
    if (size > 0) {
        const std::size_t kept = std::min(size - 1, whole.size());
        Require(std::memcmp(part.data(), whole.data(), kept) == 0 && part[kept] == '\0',
                "a cut text is not the start of the whole", what);
    }
    Require(part[size] == '#', "a text is written past its buffer", what);
}

// What the generator's writers write.
struct StringOutput {
    std::string text;
    void Append(std::string_view more) { text.append(more); }
    void Append(char c) { text.push_back(c); }
};

std::string GeneratorHeader(Format format, NameOptions fields) {
    StringOutput out;
    WithFormat(format,
               [&]<Format F>(std::integral_constant<Format, F>) { WriteHeader<F>(out, fields); });
    return out.text;
}

template <class Name>
std::string GeneratorRecord(Format format, const Name& name, NameOptions fields) {
    StringOutput out;
    WithFormat(format, [&]<Format F>(std::integral_constant<Format, F>) {
        WriteRecord<F>(out, name, fields);
    });
    return out.text;
}

bool IsFormat(int format) {
    return format >= 0 && format < karvelune_format_count();
}

// The header through the struct and through the config: the generator's,
// whole and cut to `size` in `format`; no header in a number that is no
// format.
void CheckHeaders(const karvelune_settings& s, const karvelune_config* config, NameOptions fields,
                  int format, std::size_t size) {
    const auto bySettings = [&](int f) -> Writer {
        return [&s, f](char* out, std::size_t n) { return karvelune_format_header(&s, f, out, n); };
    };
    const auto byConfig = [&](int f) -> Writer {
        return [config, f](char* out, std::size_t n) {
            return karvelune_config_format_header(config, f, out, n);
        };
    };
    for (int f = 0; f < karvelune_format_count(); ++f) {
        const std::string header = Whole(bySettings(f), "header");
        Require(header == Whole(byConfig(f), "header") &&
                    header == GeneratorHeader(static_cast<Format>(f), fields),
                "a header differs", header);
        if (f == format) {
            CheckCut(bySettings(f), header, size, "header");
            CheckCut(byConfig(f), header, size, "header");
        }
    }
    if (!IsFormat(format)) {
        char out[8];
        Require(karvelune_format_header(&s, format, out, sizeof out) == -1 &&
                    karvelune_config_format_header(config, format, out, sizeof out) == -1,
                "a header in no format");
    }
}

// A name's record through the struct's settings and through the config
// (each NULL or not): the same in every format, the record `expected` gives,
// whole and cut to `size` in `format`; -1 in a number that is no format.
void CheckRecords(const karvelune_settings* s, const karvelune_config* config,
                  const karvelune_name& name, int format, std::size_t size,
                  const std::function<std::string(Format)>& expected) {
    for (int f = 0; f < karvelune_format_count(); ++f) {
        const Writer bySettings = [&](char* out, std::size_t n) {
            return karvelune_format_record(s, f, &name, out, n);
        };
        const Writer byConfig = [&](char* out, std::size_t n) {
            return karvelune_config_format_record(config, f, &name, out, n);
        };
        const std::string record = Whole(bySettings, name.name);
        Require(record == Whole(byConfig, name.name),
                "a record differs through the struct and through a config", record);
        Require(record == expected(static_cast<Format>(f)),
                "a record is not what the generator's writer writes", record);
        Require(Utf8Length(record).has_value(), "a record is not UTF-8", record);
        if (f == format) {
            CheckCut(bySettings, record, size, name.name);
            CheckCut(byConfig, record, size, name.name);
        }
    }
    if (!IsFormat(format)) {
        char out[8];
        Require(karvelune_format_record(s, format, &name, out, sizeof out) == -1 &&
                    karvelune_config_format_record(config, format, &name, out, sizeof out) == -1,
                "a record in no format");
    }
}

// A text as WHATWG's UTF-8 decoder reads it, written again as UTF-8: each
// well-formed sequence as it is, each part it cannot read as U+FFFD.
std::string WhatwgDecoded(std::string_view bytes) {
    constexpr std::string_view Replacement = "\xEF\xBF\xBD";
    std::string decoded;
    std::size_t start = 0, needed = 0, seen = 0;
    unsigned lower = 0x80, upper = 0xBF;
    for (std::size_t i = 0; i < bytes.size();) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (needed == 0) {
            start = i++;
            if (byte <= 0x7F) {
                decoded += static_cast<char>(byte);
            } else if (byte >= 0xC2 && byte <= 0xDF) {
                needed = 1;
            } else if (byte >= 0xE0 && byte <= 0xEF) {
                lower = byte == 0xE0 ? 0xA0 : 0x80;
                upper = byte == 0xED ? 0x9F : 0xBF;
                needed = 2;
            } else if (byte >= 0xF0 && byte <= 0xF4) {
                lower = byte == 0xF0 ? 0x90 : 0x80;
                upper = byte == 0xF4 ? 0x8F : 0xBF;
                needed = 3;
            } else {
                decoded += Replacement;
            }
            continue;
        }
        if (byte < lower || byte > upper) {
            // The sequence so far is one error; this byte starts afresh.
            needed = seen = 0;
            lower = 0x80;
            upper = 0xBF;
            decoded += Replacement;
            continue;
        }
        lower = 0x80;
        upper = 0xBF;
        ++i;
        if (++seen == needed) {
            decoded += bytes.substr(start, i - start);
            needed = seen = 0;
        }
    }
    if (needed != 0)
        decoded += Replacement;
    return decoded;
}

// The edges of the record writers' arguments.
void CheckRecordEdges(const karvelune_settings& s, const karvelune_config* config) {
    char out[8];
    const karvelune_name noText{.name = nullptr, .french = "a", .letters = 1};
    const karvelune_name some{.name = "a", .french = nullptr, .letters = 1};
    Require(karvelune_format_record(&s, 0, nullptr, out, sizeof out) == -1 &&
                karvelune_config_format_record(config, 0, nullptr, out, sizeof out) == -1 &&
                karvelune_format_record(&s, 0, &noText, out, sizeof out) == -1 &&
                karvelune_config_format_record(config, 0, &noText, out, sizeof out) == -1 &&
                karvelune_format_record(&s, 0, &some, nullptr, 1) == -1 &&
                karvelune_config_format_record(config, 0, &some, nullptr, 1) == -1 &&
                karvelune_format_header(&s, 0, nullptr, 1) == -1 &&
                karvelune_config_format_header(config, 0, nullptr, 1) == -1,
            "a record without its arguments");
}

void CheckName(const karvelune_name& name, const NameLines& lines, bool translate,
               std::string_view way) {
    Require(name.name != nullptr && name.name == NameOf(lines), "a name is not the plan's", way);
    Require(translate ? name.french != nullptr && name.french == FrenchOf(lines)
                      : name.french == nullptr,
            "a rendering not asked for, missing, or not the plan's", way);
    Require(name.letters == LetterCount(lines) && Utf8Length(name.name) == name.letters,
            "a wrong letter count", name.name);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    karvelune_settings s;
    karvelune_settings_init(&s);
    // Small counts mostly, and now and then any.
    const auto count = [&input]() -> std::int64_t {
        return input.ConsumeBool() ? input.ConsumeIntegralInRange<std::int64_t>(-3, 12)
                                   : input.ConsumeIntegral<std::int64_t>();
    };
    s.prefix = count();
    s.river = count();
    s.place = count();
    s.suffix = count();
    s.complement = count();
    s.translate = input.ConsumeIntegral<int>();
    s.rude = input.ConsumeIntegral<int>();
    s.letters = input.ConsumeIntegral<int>();
    s.count = input.ConsumeBool() ? input.ConsumeIntegralInRange<std::uint64_t>(0, 12)
                                  : input.ConsumeIntegral<std::uint64_t>();
    s.unique = input.ConsumeIntegral<int>();
    s.min_letters = input.ConsumeBool() ? 0 : input.ConsumeIntegralInRange<std::uint64_t>(0, 200);
    s.max_letters = input.ConsumeBool() ? 0 : input.ConsumeIntegral<std::uint64_t>() % 300;
    const std::uint64_t givenSeed = input.ConsumeIntegral<std::uint64_t>();
    const std::size_t errsize = input.ConsumeIntegralInRange<std::size_t>(0, 300);
    const int format = input.ConsumeIntegralInRange<int>(-2, karvelune_format_count() + 1);
    const std::size_t bufferSize = input.ConsumeIntegralInRange<std::size_t>(0, 200);
    const bool seeded = !input.ConsumeBool() || input.remaining_bytes() == 0;

    // The same settings by name, in the struct's order, each after calls
    // the input chooses: values out of range and unknown names (refused,
    // changing nothing), any value of the setting then maybe its reset (both
    // undone by the setting that follows), calls without arguments, copies.
    ConfigModel model;
    std::vector<Intended> intended = ByName(s);
    if (seeded)
        intended.push_back({"seed", givenSeed, false, false});
    for (const Intended& setting : intended) {
        for (int calls = input.ConsumeIntegralInRange(0, 3); calls > 0; --calls) {
            switch (input.ConsumeIntegralInRange(0, 4)) {
            case 0: {
                const auto any = input.ConsumeIntegral<std::uint64_t>();
                const auto& listed = Listed();
                const auto pick =
                    std::next(listed.begin(), static_cast<std::ptrdiff_t>(any % listed.size()));
                model.SetOutOfRange(*pick->second, input.ConsumeIntegral<std::uint64_t>());
                break;
            }
            case 1: { // a name as far as its first NUL, as the library reads it
                const std::string name(input.ConsumeRandomLengthString(24).c_str());
                const auto bits = input.ConsumeIntegral<std::uint64_t>();
                if (Listed().contains(name))
                    break; // the value intended for it may have been set already
                if (input.ConsumeBool())
                    model.Reset(name);
                else
                    model.Set(name, bits, input.ConsumeBool());
                break;
            }
            case 2: {
                model.Set(setting.name, input.ConsumeIntegral<std::uint64_t>(),
                          input.ConsumeBool());
                if (input.ConsumeBool())
                    model.Reset(setting.name);
                break;
            }
            case 3:
                model.WithoutArguments();
                break;
            default:
                model.Copy();
                break;
            }
        }
        if (setting.reset)
            model.Reset(setting.name);
        else
            model.Set(setting.name, setting.bits, setting.bySigned);
    }
    if (!seeded)
        model.Reset("seed");
    karvelune_config* config = model.Get();

    // The config's stream first: without a seed it draws one, which the
    // struct and the plan then take.
    const StreamPtr byName(karvelune_config_open(config));
    const int code = karvelune_config_code(config);
    const std::uint64_t seed = seeded || !byName ? givenSeed : karvelune_seed(byName.get());
    if (byName)
        Require(karvelune_seed(byName.get()) == seed, "the stream forgets its seed");

    std::optional<Plan> plan;
    std::optional<Names::Failure> refusal;
    try {
        plan = MakePlan(ExpectedRun(config), seed);
    } catch (const Names::Failure& error) {
        refusal = error;
    }

    std::vector<char> error(errsize + 1, '#');
    const StreamPtr byStruct(
        karvelune_open(&s, seed, errsize == 0 ? nullptr : error.data(), errsize));
    Require(error[errsize] == '#', "an error is written past its buffer");
    Require((byName != nullptr) == plan.has_value() && (byStruct != nullptr) == plan.has_value(),
            plan ? "the library refuses what the generator takes"
                 : "the library takes what the generator refuses",
            karvelune_config_error(config));

    const NameOptions fields = ExpectedRun(config).recipe.options;
    CheckHeaders(s, config, fields, format, bufferSize);
    CheckRecordEdges(s, config);
    // A caller's name and rendering, any bytes (as far as their first NUL),
    // with either settings and with none.
    const std::string callerName = input.ConsumeRandomLengthString(64);
    const std::string callerFrench = input.ConsumeRandomLengthString(64);
    const karvelune_name caller{.name = callerName.c_str(),
                                .french = input.ConsumeBool() ? callerFrench.c_str() : nullptr,
                                .letters = input.ConsumeIntegral<std::size_t>()};
    const std::string decodedName = WhatwgDecoded(caller.name);
    // karvelune_text_utf8 decodes any bytes as the reference does.
    std::string valid(decodedName.size() + 1, '#');
    Require(karvelune_text_utf8(callerName.data(), std::strlen(caller.name), valid.data(),
                                valid.size()) == static_cast<std::ptrdiff_t>(decodedName.size()) &&
                std::string_view(valid.data()) == decodedName,
            "karvelune_text_utf8 is not the reference decoder", callerName);
    const std::string decodedFrench = caller.french ? WhatwgDecoded(caller.french) : "";
    const NameFields decoded{
        .name = decodedName, .french = decodedFrench, .letters = caller.letters};
    CheckRecords(&s, config, caller, format, bufferSize,
                 [&](Format f) { return GeneratorRecord(f, decoded, fields); });
    static const NameOptions defaultFields =
        ExpectedRun(ConfigPtr(karvelune_config_new()).get()).recipe.options;
    CheckRecords(nullptr, nullptr, caller, format, bufferSize,
                 [&](Format f) { return GeneratorRecord(f, decoded, defaultFields); });

    if (!plan) {
        Require(code == ExpectedCode(refusal->Code()), "a refusal has the wrong code",
                karvelune_config_error(config));
        Require(karvelune_config_error(config) == std::string(refusal->what()) &&
                    karvelune_config_error_setting(config) == refusal->Setting() &&
                    karvelune_config_error_reason(config) == refusal->Reason(),
                "a refusal's text is not the generator's", karvelune_config_error(config));
        // The struct of 1.2 is told what karvelune-names says: the setting
        // as its option, the word limit in the window's words.
        std::string option = "--" + std::string(refusal->Setting());
        std::replace(option.begin(), option.end(), '_', '-');
        const std::string message =
            refusal->Code() == Fault::TooLong
                ? "Hopla, doucement ! Pas plus de " + std::to_string(MaxWordCount) +
                      " mol en tout, sinon le village il déborde "
                      "de partout !"
            : refusal->Code() == Fault::Inverted ? "--min-letters is above --max-letters"
            : refusal->Setting().empty()         ? refusal->Reason()
                                                 : option + ": " + refusal->Reason();
        if (errsize > 0) {
            // The whole text when it fits, else as much of it as fits, cut
            // before a character.
            std::size_t fits = std::min(message.size(), errsize - 1);
            while (fits < message.size() && fits > 0 &&
                   (static_cast<unsigned char>(message[fits]) & 0xC0) == 0x80)
                --fits;
            Require(std::memchr(error.data(), '\0', errsize) != nullptr &&
                        std::string_view(error.data()) == message.substr(0, fits),
                    "a refusal is not its text, cut to fit", error.data());
        }
        return 0;
    }
    Require(code == KARVELUNE_OK && std::string_view(karvelune_config_error(config)).empty(),
            "a stream opened with a failure");
    if (RareSearch(*plan)) // only opened and closed
        return 0;

    NameStream expected(*plan);
    NameLines lines;
    const std::uint64_t names = std::min<std::uint64_t>(s.count, 12);
    const bool translate = fields.translate;
    karvelune_name fromStruct, fromConfig;
    for (std::uint64_t i = 0; i < names; ++i) {
        Require(expected.Next(lines), "the plan ends early");
        Require(karvelune_next(byStruct.get(), &fromStruct) == 1, "a stream ends early",
                karvelune_error(byStruct.get()));
        Require(karvelune_next(byName.get(), &fromConfig) == 1, "a stream ends early",
                karvelune_error(byName.get()));
        CheckName(fromStruct, lines, translate, "through the struct");
        CheckName(fromConfig, lines, translate, "by name");
        CheckRecords(&s, config, fromConfig, format, bufferSize,
                     [&](Format f) { return GeneratorRecord(f, lines, fields); });
    }
    if (s.count <= 12) {
        for (karvelune_stream* stream : {byStruct.get(), byName.get()})
            Require(karvelune_next(stream, &fromStruct) == 0 &&
                        karvelune_next(stream, &fromStruct) == 0,
                    "a stream goes past its count");
    }
    // A call without a name to fill is a fault, and every later one too.
    if (input.ConsumeBool()) {
        Require(karvelune_next(byName.get(), nullptr) == -1 &&
                    karvelune_error_code(byName.get()) == KARVELUNE_E_ARGUMENT &&
                    karvelune_next(byName.get(), &fromConfig) == -1,
                "a stream goes on after a call without a name");
    }
    return 0;
}
