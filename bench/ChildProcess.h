#pragma once

#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <vector>

extern char** environ;

struct ChildRun {
    double seconds;
    long peakKiB; // the kernel's accounting of the child
    bool clean;   // it exited with status 0
};

// Runs a program (a path, or a name looked up on PATH) to its end with its
// output sent to `output` (/dev/null by default), and its messages to
// /dev/null too when `quiet`; times it from start to end. A child keeps the
// benchmark's CPU affinity (bench/run.sh pins it).
inline ChildRun RunChild(std::vector<std::string> args, bool quiet,
                         const char* output = "/dev/null") {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (quiet)
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "cannot start %s\n", argv[0]);
        std::exit(1);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const auto end = std::chrono::steady_clock::now();
    posix_spawn_file_actions_destroy(&actions);
    return ChildRun{std::chrono::duration<double>(end - start).count(), usage.ru_maxrss,
                    WIFEXITED(status) && WEXITSTATUS(status) == 0};
}
