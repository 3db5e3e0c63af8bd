// karvelune-names as a whole process, start-up included: names per second
// in each format at the default settings, seeded, 10 million names written
// to /dev/null; the ratio to the peer's rate measured in the same run; and
// the peak resident memory at 10 million names against 1,000; with --unique,
// the memory a remembered name takes against the program's own figure, and
// a run that asks for every name there is.
//   NamesBench PROGRAM PEER_NAMES PEER_SECONDS [RUNS]
#include "ChildProcess.h"
#include "Composer.h"
#include "Median.h"
#include "NameCensus.h"
#include "Options.h"
#include "Run.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace Names;
using namespace Cli;

namespace {

// The settings of the counts of words, by name.
struct GroupSetting {
    const char* name;
    std::string CountTexts::*text;
};
constexpr std::array GroupSettings{
    GroupSetting{"prefix", &CountTexts::prefix},
    GroupSetting{"river", &CountTexts::river},
    GroupSetting{"place", &CountTexts::place},
    GroupSetting{"suffix", &CountTexts::suffix},
    GroupSetting{"complement", &CountTexts::complement},
};

ChildRun Start(const char* program, const char* count, const char* format,
               const std::vector<std::string>& more = {}) {
    std::vector<std::string> args{program, "--seed", "1", "--count", count, "--format", format};
    args.insert(args.end(), more.begin(), more.end());
    const ChildRun run = RunChild(args, false);
    if (!run.clean) {
        std::fprintf(stderr, "NamesBench: %s failed\n", program);
        std::exit(1);
    }
    return run;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 4) {
        std::fputs("usage: NamesBench PROGRAM PEER_NAMES PEER_SECONDS [RUNS]\n", stderr);
        return 2;
    }
    const char* program = argv[1];
    const double peerRate = std::atof(argv[2]) / std::atof(argv[3]);
    const int runs = argc > 4 ? std::atoi(argv[4]) : 3;
    constexpr double Names = 10'000'000;
    const char* count = "10000000";

    std::printf("peer, fakerFR.location.city() in one node process: %.0f names/s (%.0f ns a "
                "name)\n",
                peerRate, 1e9 / peerRate);
    std::printf("%-6s %14s %10s %12s %8s\n", "format", "names/s", "ns/name", "x the peer",
                "target");
    long peak10M = 0;
    for (const char* format : {"list", "text", "csv", "jsonl"}) {
        std::vector<double> seconds;
        for (int i = 0; i < runs; ++i) {
            const ChildRun run = Start(program, count, format);
            seconds.push_back(run.seconds);
            if (std::string(format) == "list")
                peak10M = std::max(peak10M, run.peakKiB);
        }
        const double rate = Names / Median(seconds);
        const double target = std::string(format) == "list" ? 8 : 3;
        std::printf("%-6s %14.0f %10.1f %12.2f %7.0fx %s\n", format, rate, 1e9 / rate,
                    rate / peerRate, target, rate / peerRate >= target ? "met" : "NOT MET");
    }
    long peak1000 = 0;
    for (int i = 0; i < runs; ++i)
        peak1000 = std::max(peak1000, Start(program, "1000", "list").peakKiB);
    std::printf("peak resident memory, list: %ld KiB at 10 million names, %ld KiB at 1,000: "
                "%+ld KiB (target: within 1024)\n",
                peak10M, peak1000, peak10M - peak1000);

    // --unique remembers its names: the peak at two million of them against
    // the peak at 1,000, a name at a time, for short and for long names.
    struct Remembered {
        const char* label;
        CountTexts counts;
    };
    for (const auto& [label, counts] : {
             Remembered{"five prefix words", {"5", "1", "1", "1", "0"}},
             Remembered{"six complements", {"1", "0", "0", "0", "6"}},
         }) {
        std::vector<std::string> more{"-u"};
        for (const GroupSetting& group : GroupSettings)
            more.insert(more.end(), {OptionOf(group.name), counts.*group.text});
        const long few = Start(program, "1000", "list", more).peakKiB;
        const long many = Start(program, "2000000", "list", more).peakKiB;
        const double measured = static_cast<double>(many - few) * 1024 / (2'000'000 - 1'000);
        const double counted = RememberedBytesPerName(NameCensus({.counts = ReadCounts(counts)}));
        std::printf("--unique, %s: %.0f bytes a remembered name, the program counts %.0f "
                    "(target: at most that) %s\n",
                    label, measured, counted, measured <= counted ? "met" : "NOT MET");
    }
    const ChildRun every =
        Start(program, "1000000", "list",
              {"-u", "--prefix", "6", "--river", "0", "--place", "0", "--suffix", "0"});
    std::printf("--unique, every one of the 1,000,000 names of six prefix words: %.2f s, peak "
                "%ld KiB\n",
                every.seconds, every.peakKiB);
    return 0;
}
