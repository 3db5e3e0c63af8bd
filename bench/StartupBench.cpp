// Start-up against a bare Qt program: runs the two alternately, each with
// KARVELUNE_EXIT_AFTER_FIRST_PAINT=1, and times each process from its start
// until it ends right after its window's first paint; its peak resident
// memory comes from the kernel's accounting of the child. Prints the medians'
// ratios, program over bare window.
//   StartupBench RUNS BARE_WINDOW PROGRAM
#include "Median.h"

#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Run {
    double milliseconds;
    double peakKiB;
};

Run Start(const char* path) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::array<char*, 2> argv{const_cast<char*>(path), nullptr};

    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, path, &actions, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "StartupBench: cannot start %s\n", path);
        std::exit(1);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const auto end = std::chrono::steady_clock::now();
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "StartupBench: %s did not end cleanly after its first paint\n", path);
        std::exit(1);
    }
    return Run{std::chrono::duration<double, std::milli>(end - start).count(),
               static_cast<double>(usage.ru_maxrss)};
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
