// What the fuzz targets expect of the C library's settings: the generator's
// own run (names/Run.h) for the values a config holds, read by name and
// taken as karvelune.h describes each setting, so that what the library and
// karvelune-names do with a config can be held against the generator's plan.
#pragma once

#include "FuzzCheck.h"
#include "NameCensus.h"
#include "Run.h"
#include "karvelune.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>

struct ConfigFree {
    void operator()(karvelune_config* config) const { karvelune_config_free(config); }
};
using ConfigPtr = std::unique_ptr<karvelune_config, ConfigFree>;

struct StreamClose {
    void operator()(karvelune_stream* stream) const { karvelune_close(stream); }
};
using StreamPtr = std::unique_ptr<karvelune_stream, StreamClose>;

inline std::int64_t SignedSetting(const karvelune_config* config, const char* name) {
    std::int64_t value = 0;
    Require(karvelune_config_get_int(config, name, &value) == KARVELUNE_OK,
            "a setting does not read as a signed value", name);
    return value;
}

inline std::uint64_t UnsignedSetting(const karvelune_config* config, const char* name) {
    std::uint64_t value = 0;
    Require(karvelune_config_get_uint(config, name, &value) == KARVELUNE_OK,
            "a setting does not read as an unsigned value", name);
    return value;
}

// The run a config asks for: a count of words of zero or less leaves its
// group out, and one beyond the word limit is over it whatever its size; a
// letter bound counts only when it is set.
inline Names::RunSettings ExpectedRun(const karvelune_config* config) {
    const auto words = [&](const char* name) {
        return static_cast<std::int32_t>(
            std::clamp<std::int64_t>(SignedSetting(config, name), 0, Names::MaxWordCount + 1));
    };
    const auto flag = [&](const char* name) { return UnsignedSetting(config, name) != 0; };
    const auto bound = [&](const char* name) -> std::optional<std::uint64_t> {
        if (karvelune_config_is_set(config, name) != 1)
            return std::nullopt;
        return UnsignedSetting(config, name);
    };
    return {
        .recipe = {.counts = {.prefix = words("prefix"),
                              .river = words("river"),
                              .place = words("place"),
                              .suffix = words("suffix"),
                              .complement = words("complement")},
                   .options = {.translate = flag("translate"),
                               .rude = flag("rude"),
                               .letters = flag("letters")}},
        .count = UnsignedSetting(config, "count"),
        .unique = flag("unique"),
        .minLetters = bound("min_letters"),
        .maxLetters = bound("max_letters"),
    };
}

// The code karvelune.h gives each of the generator's refusals.
inline int ExpectedCode(Names::Fault fault) {
    switch (fault) {
    case Names::Fault::TooLong:
        return KARVELUNE_E_TOO_LONG;
    case Names::Fault::Inverted:
        return KARVELUNE_E_CONFLICT;
    case Names::Fault::NoSuchNames:
        return KARVELUNE_E_NO_SUCH_NAMES;
    case Names::Fault::TooMany:
        return KARVELUNE_E_TOO_MANY;
    case Names::Fault::GaveUp:
        return KARVELUNE_E_GAVE_UP;
    case Names::Fault::Program:
    case Names::Fault::NotACount:
        break; // no refusal of a run
    }
    return -1;
}

// Whether the plan's names are searched for by chance and rare (fewer than
// one draw in 20 gives one): such searches are the benchmark's business, not
// the fuzzers'; names drawn by number are checked like any.
inline bool RareSearch(const Names::Plan& plan) {
    if (plan.numbered || (!plan.unique && !plan.LengthFiltered()))
        return false;
    return Names::NameCensus(plan.recipe).Share(plan.minLetters, plan.maxLetters) < 0.05;
}
