// The command line in-process: its seeded stream, its text against the
// window's composer, and how it writes.
#include "Composer.h"
#include "Program.h"
#include "SeededStream.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace Form;
using namespace Names;
using namespace Cli;

namespace {

// The shift drops the low 33 of the engine's 64 bits, so each draw is a 31-bit value from 0 to
// 2147483647. The seeds include both ends of the 64-bit range.
TEST(SeededStream, IsTheStandardEngineShiftedRightBy33) {
    for (const std::uint64_t seed : {0ull, 1ull, 5489ull, 0xFFFF'FFFF'FFFF'FFFFull}) {
        SeededStream stream(seed);
        std::mt19937_64 engine(seed);
        // Well past one block of 312 outputs.
        for (int i = 0; i < 2000; ++i)
            ASSERT_EQ(stream.Next(), engine() >> 33) << "seed " << seed << ", draw " << i;
    }
    // The standard fixes the engine's 10000th output from the default seed.
    SeededStream stream(5489);
    // Starting at 1 discards 9999 draws, which makes the next one the 10000th.
    for (int i = 1; i < 10000; ++i)
        stream.Next();
    EXPECT_EQ(stream.Next(), 9981545732273789042ull >> 33);
}

struct Outcome {
    int status;
    std::string out, err;
};

// Runs the program in-process and captures its status and both streams. The arguments are taken by
// value so that the program name can be put in front of them.
Outcome RunWith(std::vector<std::string> args, bool flushEachName = false) {
    // This has to come before argv is filled: argv only borrows pointers into the strings, and an
    // insertion would move them.
    args.insert(args.begin(), "karvelune-names");
    std::vector<const char*> argv;
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    StringSink out, err;
    const int status =
        RunProgram(static_cast<int>(argv.size()), argv.data(), out, err, flushEachName);
    return Outcome{status, out.text, err.text};
}

// One random source runs through all 200 expected names, so a single draw too many or too few in
// the program would shift the names after it.
TEST(TextFormat, IsWhatComposeNameGivesForTheSameDraws) {
    struct Case {
        GenerationSettings settings;
        std::vector<std::string> options;
    };
    // In the order prefix, river, place, suffix, complement. The first two cases pass no count
    // options, so they also pin these values as the program's defaults.
    const CountTexts initial{"3", "1", "1", "1", "0"};
    for (const Case& c : {
             Case{{.counts = initial, .options = {}}, {}},
             Case{
                 {.counts = initial, .options = {.translate = true, .rude = true, .letters = true}},
                 {"-t", "-r", "-l"}},
             Case{{.counts = {"x2", "0", "$3", "-1", "2"}, .options = {.translate = true}},
                  {"--prefix=x2", "--river", "0", "--place", "$3", "--suffix=-1", "--complement",
                   "2", "--translate"}},
             Case{{.counts = {"0", "0", "0", "0", "0"},
             .options = {.translate = true, .letters = true}},
                  {"--prefix=0", "--river=0", "--place=0", "--suffix=0", "-tl"}},
         }) {
        const std::uint64_t seed = 20260101;
        SeededSource random(seed);
        std::string expected;
        for (int name = 0; name < 200; ++name) {
            for (const std::string& line : ComposeName(c.settings, random))
                expected += line + "\n";
        }
        std::vector<std::string> args = c.options;
        // The seed goes through its decimal text and must come back as the same number for both
        // sides to draw alike.
        args.insert(args.end(), {"--seed", std::to_string(seed), "-n", "200"});
        const Outcome run = RunWith(args);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, expected) << c.options.size() << " options";
    }
}

// Counts the writes it is given.
class CountingSink final : public ByteSink {
  public:
    void Write(std::string_view bytes) override {
        ++writes;
        text.append(bytes);
    }
    int writes = 0;
    std::string text;
};

// With flushing after each name, 20000 names must make exactly 20000 writes. Otherwise writes must
// average about half the buffer's capacity or more: text worth ten half-buffers allows at most
// eleven writes, the extra one covering a partly filled last block.
TEST(Output, WritesInLargeBlocksOrOneNameAtATimeToATerminal) {
    for (const bool terminal : {false, true}) {
        const char* argv[] = {"karvelune-names", "-s", "7", "-n", "20000", "-f", "list"};
        CountingSink out;
        StringSink err;
        ASSERT_EQ(RunProgram(7, argv, out, err, terminal), 0);
        if (terminal)
            EXPECT_EQ(out.writes, 20000);
        else
            EXPECT_LE(out.writes,
                      static_cast<int>(out.text.size() / (OutputBuffer::Capacity / 2)) + 1);
    }
}

TEST(Output, AClosedReaderEndsQuietlyAndAFailedWriteIsReported) {
    class FailingSink final : public ByteSink {
      public:
        explicit FailingSink(bool closed) : closed_(closed) {}
        void Write(std::string_view) override {
            if (closed_)
                throw OutputClosed();
            throw WriteError("write error: Input/output error");
        }

      private:
        bool closed_;
    };
    // A closed reader gives status 0 and no message; another write error gives status 1 and its
    // text after the program's name.
    for (const bool closed : {true, false}) {
        const char* argv[] = {"karvelune-names", "-n", "100000"};
        FailingSink out(closed);
        StringSink err;
        EXPECT_EQ(RunProgram(3, argv, out, err, false), closed ? 0 : 1);
        EXPECT_EQ(err.text, closed ? "" : "karvelune-names: write error: Input/output error\n");
    }
}

} // namespace
