// Start-up against a bare Qt program: runs the two alternately, each with
// KARVELUNE_EXIT_AFTER_FIRST_PAINT=1, and times each process from its start
// until it ends right after its window's first paint; its peak resident
// memory comes from the kernel's accounting of the child. Prints the ratios
// of the mins and of the medians, program over the one-label window.
//   StartupBench RUNS BARE_WINDOW PROGRAM
#include "ChildProcess.h"
#include "Median.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Run {
    double milliseconds;
    double peakKiB;
};

Run Start(const char* path) {
    const ChildRun run = RunChild({path}, true);
    if (!run.clean) {
        std::fprintf(stderr, "StartupBench: %s did not end cleanly after its first paint\n", path);
        std::exit(1);
    }
    return Run{run.seconds * 1000, static_cast<double>(run.peakKiB)};
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 4 || std::atoi(argv[1]) < 1) {
        std::fputs("usage: StartupBench RUNS BARE_WINDOW PROGRAM\n", stderr);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    setenv("KARVELUNE_EXIT_AFTER_FIRST_PAINT", "1", 1);

    Start(argv[2]); // warm the page cache for both
    Start(argv[3]);
    Rounds bareTime, bareMemory, time, memory;
    for (int i = 0; i < runs; ++i)
        InTurn(
            i,
            [&] {
                const Run bare = Start(argv[2]);
                bareTime.Add(bare.milliseconds);
                bareMemory.Add(bare.peakKiB);
            },
            [&] {
                const Run program = Start(argv[3]);
                time.Add(program.milliseconds);
                memory.Add(program.peakKiB);
            });
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const double timeMin = time.Min() / bareTime.Min(),
                 timeMedian = time.Middle() / bareTime.Middle();
    const double memoryMedian = memory.Middle() / bareMemory.Middle();
    std::printf("start-up on %s, %d runs each in turn: time to first paint %.2f / %.2f x the "
                "one-label window's (min / median; target: at most 1.05) %s, peak memory %.2f x "
                "(median; target: at most 1.25) %s; %.1f / %.1f ms against %.1f / %.1f ms, %.0f "
                "/ %.0f KiB\n",
                platform != nullptr ? platform : "X11", runs, timeMin, timeMedian,
                timeMin <= 1.05 && timeMedian <= 1.05 ? "met" : "NOT MET", memoryMedian,
                memoryMedian <= 1.25 ? "met" : "NOT MET", time.Min(), time.Middle(), bareTime.Min(),
                bareTime.Middle(), memory.Middle(), bareMemory.Middle());
    return 0;
}
