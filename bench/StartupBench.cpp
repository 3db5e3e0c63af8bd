// Start-up against a bare Qt program: runs the two alternately, each with
// KARVELUNE_EXIT_AFTER_FIRST_PAINT=1, and times each process from its start
// until it ends right after its window's first paint; its peak resident
// memory comes from the kernel's accounting of the child. Prints the medians'
// ratios, program over bare window.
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
    std::vector<double> bareTime, bareMemory, time, memory;
    for (int i = 0; i < runs; ++i) {
        const Run bare = Start(argv[2]);
        const Run program = Start(argv[3]);
        bareTime.push_back(bare.milliseconds);
        bareMemory.push_back(bare.peakKiB);
        time.push_back(program.milliseconds);
        memory.push_back(program.peakKiB);
    }
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    std::printf("start-up on %s, %d runs each: time to first paint %.2f x the bare window's "
                "(target: at most 1.3), peak memory %.2f x (target: at most 1.25); medians "
                "%.1f / %.1f ms, %.0f / %.0f KiB\n",
                platform != nullptr ? platform : "X11", runs, Median(time) / Median(bareTime),
                Median(memory) / Median(bareMemory), Median(time), Median(bareTime), Median(memory),
                Median(bareMemory));
    return 0;
}
