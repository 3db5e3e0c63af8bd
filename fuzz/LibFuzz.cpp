// The C library's interface on any settings, seed, buffer sizes and format
// numbers: no call crashes or leaks (the sanitizers watch), a refusal is one
// NUL-ended text that fits its buffer, every name is what karvelune-names
// writes for the same settings, and every record is formatted the way
// snprintf writes, whatever the buffer's size.
#include "FuzzCheck.h"
#include "Generate.h"
#include "Output.h"
#include "Text.h"
#include "karvelune.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using namespace Cli;

namespace {

// The command line's plan for the settings, when its count fields can hold
// them (they are 32-bit).
std::optional<Plan> CommandLinePlan(const karvelune_settings& s, std::uint64_t seed) {
    CliOptions options;
    for (const std::int64_t count : {s.prefix, s.river, s.place, s.suffix, s.complement}) {
        if (count < INT32_MIN || count > INT32_MAX)
            return std::nullopt;
    }
    options.counts = {std::to_string(s.prefix), std::to_string(s.river), std::to_string(s.place),
                      std::to_string(s.suffix), std::to_string(s.complement)};
    options.name = {
        .translate = s.translate != 0, .fourtz = s.rude != 0, .countLetters = s.letters != 0};
    options.count = s.count;
    options.unique = s.unique != 0;
    if (s.min_letters != 0)
        options.minLetters = s.min_letters;
    if (s.max_letters != 0)
        options.maxLetters = s.max_letters;
    try {
        return MakePlan(options, seed);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// A whole record.
std::string Formatted(const karvelune_settings& s, int format, const karvelune_name& name) {
    const std::ptrdiff_t length = karvelune_format_record(&s, format, &name, nullptr, 0);
    Require(length >= 0, "a record has no length", name.name);
    std::string record(static_cast<std::size_t>(length) + 1, '#');
    Require(karvelune_format_record(&s, format, &name, record.data(), record.size()) == length &&
                record.back() == '\0',
            "a whole record is not written whole", name.name);
    record.pop_back();
    return record;
}

// A record formatted into a buffer of every interesting size agrees with
// the whole one.
void CheckRecord(const karvelune_settings& s, int format, const karvelune_name& name,
                 std::size_t size) {
    const std::string whole = Formatted(s, format, name);
    const auto length = static_cast<std::ptrdiff_t>(whole.size());
    std::vector<char> part(size + 1, '#');
    Require(karvelune_format_record(&s, format, &name, size == 0 ? nullptr : part.data(), size) ==
                length,
            "a cut record does not tell its length", name.name);
    if (size > 0) {
        const std::size_t kept = std::min(size - 1, static_cast<std::size_t>(length));
        Require(std::memcmp(part.data(), whole.data(), kept) == 0 && part[kept] == '\0',
                "a cut record is not the start of the whole", name.name);
    }
    Require(part[size] == '#', "a record is written past its buffer", name.name);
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
    const std::uint64_t seed = input.ConsumeIntegral<std::uint64_t>();
    const std::size_t errsize = input.ConsumeIntegralInRange<std::size_t>(0, 300);
    const int format = input.ConsumeIntegralInRange<int>(-2, karvelune_format_count() + 1);
    const std::size_t bufferSize = input.ConsumeIntegralInRange<std::size_t>(0, 200);

    // Searches by chance for rare names are the benchmark's business, not
    // the fuzzer's: such settings are only opened and closed.
    const std::optional<Plan> plan = CommandLinePlan(s, seed);
    bool draw = true;
    if (plan && !plan->numbered && (plan->unique || plan->LengthFiltered()))
        draw = NameCensus(plan->recipe).Share(plan->fewestLetters, plan->mostLetters) >= 0.05;

    std::vector<char> error(errsize + 1, '#');
    karvelune_stream* stream =
        karvelune_open(&s, seed, errsize == 0 ? nullptr : error.data(), errsize);
    Require(error[errsize] == '#', "an error is written past its buffer");
    if (stream == nullptr) {
        // Ended by its NUL within the buffer; not empty when there is room.
        if (errsize > 0)
            Require(std::memchr(error.data(), '\0', errsize) != nullptr &&
                        (errsize < 2 || std::strlen(error.data()) > 0),
                    "a refusal without a text");
        Require(!plan, "the library refuses what the command line takes");
        return 0;
    }
    Require(karvelune_seed(stream) == seed, "the stream forgets its seed");
    if (!draw) {
        karvelune_close(stream);
        return 0;
    }
    // The names as karvelune-names writes them, in the first format.
    std::string expected;
    const std::uint64_t names = std::min<std::uint64_t>(s.count, 12);
    if (plan) {
        StringSink sink;
        OutputBuffer out(sink);
        Plan first = *plan;
        first.count = names;
        Generate(first, KARVELUNE_FORMAT_JSONL, out, false);
        expected = sink.text;
    }
    std::string written;
    karvelune_name name;
    for (std::uint64_t i = 0; i < names; ++i) {
        Require(karvelune_next(stream, &name) == 1, "a stream ends early", karvelune_error(stream));
        Require(name.letters == Names::CharacterCount(name.name), "a wrong letter count",
                name.name);
        Require((name.french != nullptr) == (s.translate != 0),
                "a rendering not asked for, or missing");
        written += Formatted(s, KARVELUNE_FORMAT_JSONL, name);
        if (format >= 0 && format < karvelune_format_count()) {
            CheckRecord(s, format, name, bufferSize);
        } else {
            char record[8];
            Require(karvelune_format_record(&s, format, &name, record, sizeof record) == -1,
                    "a record in no format");
        }
    }
    if (plan)
        Require(written == expected, "the library's names are not the command line's", written);
    if (s.count <= 12)
        Require(karvelune_next(stream, &name) == 0, "a stream goes past its count");
    karvelune_close(stream);
    return 0;
}
