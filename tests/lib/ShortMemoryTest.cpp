// The C library on short memory: with an operator new that fails at the
// n-th allocation, for every n until a whole sequence of calls needs no
// failure, each call says so (NULL, KARVELUNE_E_MEMORY, -1 with that code)
// and nothing throws or ends the program.
#include "karvelune.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

namespace {

// Allocations left before one fails; negative: none fails.
long allocationsLeft = -1;
// Allocations made since the count was last reset.
long allocations = 0;

} // namespace

void* operator new(std::size_t size) {
    ++allocations;
    if (allocationsLeft >= 0 && allocationsLeft-- == 0)
        throw std::bad_alloc();
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
// Not inlined: GCC would take the free() of what this operator new gave for
// a mismatch (-Wmismatched-new-delete).
[[gnu::noinline]] void operator delete(void* memory) noexcept {
    std::free(memory);
}
[[gnu::noinline]] void operator delete[](void* memory) noexcept {
    std::free(memory);
}
[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
[[gnu::noinline]] void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace {

// What one sequence of calls gave, checked once allocations work again:
// kept in fixed room, as the sequence runs on failing memory.
struct Outcome {
    bool configMade = false;
    std::array<int, 16> codes{}; // each call's code: KARVELUNE_OK or a failure
    std::size_t calls = 0;
    std::array<std::array<char, 64>, 2> said{}; // the texts of the failures
    bool failed = false;                        // an allocation failed on the way
};

// Records the code of a call that may fail only for memory.
void Note(Outcome& outcome, int code) {
    outcome.codes.at(outcome.calls++) = code;
}

void Keep(std::array<char, 64>& to, const char* text) {
    std::snprintf(to.data(), to.size(), "%s", text);
}

// Every kind of call, with the allocation after `failAt` more failing.
void Calls(long failAt, Outcome& outcome) {
    char text[512] = "";
    allocationsLeft = failAt;

    karvelune_settings settings;
    karvelune_settings_init(&settings);
    settings.count = 3;
    settings.translate = 1;
    settings.unique = 1;
    karvelune_stream* old = karvelune_open(&settings, 7, text, sizeof text);
    Note(outcome, old != nullptr ? KARVELUNE_OK : KARVELUNE_E_MEMORY);
    Keep(outcome.said[0], text);
    karvelune_name name;
    if (old != nullptr) {
        const int got = karvelune_next(old, &name);
        Note(outcome, got > 0 ? KARVELUNE_OK : karvelune_error_code(old));
        if (got > 0)
            Note(outcome, karvelune_format_record(&settings, KARVELUNE_FORMAT_JSONL, &name, text,
                                                  sizeof text) >= 0
                              ? KARVELUNE_OK
                              : KARVELUNE_E_MEMORY);
    }
    karvelune_close(old);

    karvelune_config* config = karvelune_config_new();
    outcome.configMade = config != nullptr;
    if (config != nullptr) {
        Note(outcome, karvelune_config_set_uint(config, "count", 3));
        Note(outcome, karvelune_config_set_int(config, "translate", 1));
        Note(outcome, karvelune_config_set_int(config, "unique", 1));
        Note(outcome, karvelune_config_set_int(config, "nothing", 1) == KARVELUNE_E_UNKNOWN_SETTING
                          ? KARVELUNE_OK
                          : karvelune_config_code(config));
        Note(outcome, karvelune_config_reset(config, "seed"));
        karvelune_config* copy = karvelune_config_dup(config);
        Note(outcome, copy != nullptr ? KARVELUNE_OK : KARVELUNE_E_MEMORY);
        karvelune_config_free(copy);
        karvelune_stream* stream = karvelune_config_open(config);
        Note(outcome, stream != nullptr ? KARVELUNE_OK : karvelune_config_code(config));
        if (stream != nullptr) {
            const std::ptrdiff_t written =
                karvelune_write(stream, config, KARVELUNE_FORMAT_CSV, text, sizeof text, nullptr);
            Note(outcome, written >= 0 ? KARVELUNE_OK : karvelune_error_code(stream));
            Keep(outcome.said[1], karvelune_error(stream));
        }
        karvelune_close(stream);
        Note(outcome,
             karvelune_config_format_header(config, KARVELUNE_FORMAT_CSV, text, sizeof text) >= 0
                 ? KARVELUNE_OK
                 : KARVELUNE_E_MEMORY);
        karvelune_config_free(config);
    }
    outcome.failed = allocationsLeft < 0 && failAt >= 0;
    allocationsLeft = -1;
}

TEST(ShortMemory, EveryCallSaysSoAndNothingEndsTheProgram) {
    long failAt = 0;
    for (;; ++failAt) {
        Outcome outcome;
        Calls(failAt, outcome);
        if (!outcome.failed) {
            // The whole sequence ran on working memory: every call succeeded.
            EXPECT_TRUE(outcome.configMade);
            for (std::size_t call = 0; call < outcome.calls; ++call)
                EXPECT_EQ(outcome.codes[call], KARVELUNE_OK) << "call " << call;
            EXPECT_STREQ(outcome.said[0].data(), "");
            break;
        }
        for (std::size_t call = 0; call < outcome.calls; ++call)
            EXPECT_TRUE(outcome.codes[call] == KARVELUNE_OK ||
                        outcome.codes[call] == KARVELUNE_E_MEMORY)
                << "allocation " << failAt << " failing gave call " << call << " code "
                << outcome.codes[call];
        for (const auto& said : outcome.said)
            EXPECT_TRUE(said[0] == '\0' || std::string(said.data()) == "out of memory")
                << "allocation " << failAt << ": " << said.data();
    }
    EXPECT_GT(failAt, 10) << failAt; // the sequence allocates, so failures were met
}

TEST(ShortMemory, TheDefaultsAndTheTableTakeNoMemory) {
    allocations = 0;
    karvelune_settings settings;
    karvelune_settings_init(&settings);
    for (const karvelune_setting* s = karvelune_setting_next(nullptr); s != nullptr;
         s = karvelune_setting_next(s))
        EXPECT_EQ(karvelune_setting_by_name(s->name), s);
    char out[64];
    const karvelune_name name{.name = "Ab", .french = nullptr, .letters = 2};
    karvelune_format_record(nullptr, KARVELUNE_FORMAT_JSONL, &name, out, sizeof out);
    karvelune_config_format_header(nullptr, KARVELUNE_FORMAT_CSV, out, sizeof out);
    const long made = allocations;
    EXPECT_EQ(made, 0);
    EXPECT_EQ(settings.prefix, 3);
}

} // namespace
