// karvelune-names as a whole process, start-up included, each run in a
// process of its own, seeded, its output sent to /dev/null:
// - 10 million names in each format against the floor (NamesFloor, a plain
//   C loop that writes the same bytes: bench/run.sh checks them with cmp),
//   the two in turn, the first of them changing from round to round;
// - names per second against the peer (bench/peer/peer.mjs, a Node.js loop
//   over fakerFR.location.city()), one peer run in each round;
// - the peak resident memory at 10 million names against 1,000;
// - with --unique, the memory a remembered name takes against the
//   program's own figure, the time a name takes at 10^7 names against 10^5
//   (in turn), and a run that asks for every name there is.
// Each figure is the min and the median of the rounds.
//   NamesBench PROGRAM FLOOR PEER_SCRIPT [ROUNDS]
#include "ChildProcess.h"
#include "Composer.h"
#include "Median.h"
#include "NameCensus.h"
#include "Options.h"
#include "Run.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace Form;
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

ChildRun Checked(const std::vector<std::string>& args, const char* output = "/dev/null") {
    const ChildRun run = RunChild(args, false, output);
    if (!run.clean) {
        std::fprintf(stderr, "NamesBench: %s failed\n", args[0].c_str());
        std::exit(1);
    }
    return run;
}

ChildRun Start(const char* program, const char* count, const char* format,
               const std::vector<std::string>& more = {}) {
    std::vector<std::string> args{program, "--seed", "1", "--count", count, "--format", format};
    args.insert(args.end(), more.begin(), more.end());
    return Checked(args);
}

// The peer's names per second, as it measures them (its start-up left out).
double PeerRate(const char* script) {
    char path[] = "/tmp/NamesBench-peer-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) {
        std::perror("NamesBench: mkstemp");
        std::exit(1);
    }
    close(fd);
    Checked({"node", script, std::to_string(Work(1'000'000)), "20"}, path);
    double names = 0, seconds = 0;
    std::ifstream(path) >> names >> seconds;
    std::remove(path);
    if (names <= 0 || seconds <= 0) {
        std::fputs("NamesBench: the peer printed no rate\n", stderr);
        std::exit(1);
    }
    return names / seconds;
}

const char* Verdict(bool met) {
    return met ? "met" : "NOT MET";
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 4) {
        std::fputs("usage: NamesBench PROGRAM FLOOR PEER_SCRIPT [ROUNDS]\n", stderr);
        return 2;
    }
    const char* program = argv[1];
    const char* floor = argv[2];
    const char* peer = argv[3];
    const int rounds = argc > 4 ? std::atoi(argv[4]) : RoundsOf(11);
    if (rounds < FewestRounds()) {
        std::fputs("NamesBench: at least 7 rounds\n", stderr);
        return 2;
    }
    const double Names = Work(10'000'000);
    const std::string countText = std::to_string(Work(10'000'000));
    const char* count = countText.c_str();

    struct FormatGoal {
        const char* name;
        double floorRatio; // at most this many times the floor's time
        double peerRatio;  // at least this many times the peer's rate
    };
    constexpr std::array Goals{
        FormatGoal{"list", 1.2, 8},
        FormatGoal{"text", 1.3, 3},
        FormatGoal{"csv", 1.3, 3},
        FormatGoal{"jsonl", 1.3, 3},
    };
    std::array<Rounds, Goals.size()> floorTimes, programTimes;
    Rounds peerRates;
    long peak10M = 0;
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t f = 0; f < Goals.size(); ++f) {
            const char* format = Goals[f].name;
            const auto timeFloor = [&] {
                floorTimes[f].Add(Checked({floor, format, "1", count}).seconds);
            };
            const auto timeProgram = [&] {
                const ChildRun run = Start(program, count, format);
                programTimes[f].Add(run.seconds);
                if (f == 0)
                    peak10M = std::max(peak10M, run.peakKiB);
            };
            InTurn(round, timeFloor, timeProgram);
        }
        peerRates.Add(PeerRate(peer));
    }

    std::printf("%d rounds, each side in its own process, in turn; min / median\n", rounds);
    const double peerBest = *std::max_element(peerRates.values.begin(), peerRates.values.end());
    std::printf("peer, fakerFR.location.city() in one node process: %.0f / %.0f names/s (best "
                "/ median)\n",
                peerBest, peerRates.Middle());
    std::printf("%-6s %17s %17s %15s %8s %18s %8s\n", "format", "floor ms", "program ms",
                "x the floor", "target", "x the peer", "target");
    for (std::size_t f = 0; f < Goals.size(); ++f) {
        const Rounds& floorRun = floorTimes[f];
        const Rounds& programRun = programTimes[f];
        const double minRatio = programRun.Min() / floorRun.Min();
        const double medianRatio = programRun.Middle() / floorRun.Middle();
        const double peerMin = Names / programRun.Min() / peerBest;
        const double peerMedian = Names / programRun.Middle() / peerRates.Middle();
        std::printf("%-6s %8.1f /%7.1f %8.1f /%7.1f %6.2f / %5.2f %4.1fx %-7s %7.1f / %6.1f %3.0fx "
                    "%s\n",
                    Goals[f].name, floorRun.Min() * 1e3, floorRun.Middle() * 1e3,
                    programRun.Min() * 1e3, programRun.Middle() * 1e3, minRatio, medianRatio,
                    Goals[f].floorRatio,
                    Verdict(minRatio <= Goals[f].floorRatio && medianRatio <= Goals[f].floorRatio),
                    peerMin, peerMedian, Goals[f].peerRatio,
                    Verdict(peerMin >= Goals[f].peerRatio && peerMedian >= Goals[f].peerRatio));
    }
    long peak1000 = 0;
    for (int i = 0; i < RoundsOf(3); ++i)
        peak1000 = std::max(peak1000, Start(program, "1000", "list").peakKiB);
    std::printf("peak resident memory, list: %ld KiB at 10 million names, %ld KiB at 1,000: "
                "%+ld KiB (target: within 1024) %s\n",
                peak10M, peak1000, peak10M - peak1000, Verdict(peak10M - peak1000 <= 1024));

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
        const long remembered = Work(2'000'000);
        const long many = Start(program, std::to_string(remembered).c_str(), "list", more).peakKiB;
        const double measured =
            static_cast<double>(many - few) * 1024 / static_cast<double>(remembered - 1'000);
        const double counted = RememberedBytesPerName(NameCensus({.counts = ReadCounts(counts)}));
        std::printf("--unique, %s: %.0f bytes a remembered name, the program counts %.0f "
                    "(target: at most that) %s\n",
                    label, measured, counted, Verdict(measured <= counted));
    }

    // --unique in linear time: a name's time at 10^7 names against 10^5, in
    // turn, with six prefix words (the other counts as they start).
    Rounds few, many;
    const auto perName = [&](int nameCount) {
        return Start(program, std::to_string(nameCount).c_str(), "list", {"-u", "--prefix", "6"})
                   .seconds /
               nameCount;
    };
    for (int round = 0; round < RoundsOf(7); ++round) {
        const auto timeFew = [&] { few.Add(perName(Work(100'000))); };
        const auto timeMany = [&] { many.Add(perName(Work(10'000'000))); };
        InTurn(round, timeFew, timeMany);
    }
    const double uniqueMin = many.Min() / few.Min(), uniqueMedian = many.Middle() / few.Middle();
    std::printf("--unique --prefix 6, a name's time at 10^7 names over 10^5, 7 rounds: %.3f / "
                "%.3f us against %.3f / %.3f us: %.2f / %.2f x (target: at most 1.2) %s\n",
                many.Min() * 1e6, many.Middle() * 1e6, few.Min() * 1e6, few.Middle() * 1e6,
                uniqueMin, uniqueMedian, Verdict(uniqueMin <= 1.2 && uniqueMedian <= 1.2));

    const ChildRun every =
        Start(program, std::to_string(Work(1'000'000)).c_str(), "list",
              {"-u", "--prefix", "6", "--river", "0", "--place", "0", "--suffix", "0"});
    std::printf("--unique, every one of the 1,000,000 names of six prefix words: %.2f s, peak "
                "%ld KiB\n",
                every.seconds, every.peakKiB);
    return 0;
}
