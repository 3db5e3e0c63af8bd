// The C library against karvelune-names: a million names of seed 1 written
// as list records by karvelune_write (what the command line writes them
// with) into a 64 KiB buffer, written out to standard output each time it is
// full, against `karvelune-names --seed 1 --count 1000000 --format list`;
// each a whole process of its own with its output sent to /dev/null, in
// turn, the first of them changing from round to round; mins and medians of
// ROUNDS, and their ratios in this one run. bench/run.sh checks with cmp
// that both write the same bytes.
//   LibraryBench KARVELUNE_NAMES [ROUNDS]
//   LibraryBench --write      (the library's side: the records to stdout)
#include "ChildProcess.h"
#include "Median.h"
#include "karvelune.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const std::uint64_t Names = Work<std::uint64_t>(1'000'000);

void Out(const char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t written = write(1, bytes, size);
        if (written < 0) {
            std::perror("LibraryBench: write");
            std::exit(1);
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
}

// The library's side: the million records, through karvelune_write.
int WriteNames() {
    karvelune_config* config = karvelune_config_new();
    karvelune_stream* stream = nullptr;
    if (config == nullptr || karvelune_config_set_uint(config, "count", Names) != KARVELUNE_OK ||
        karvelune_config_set_uint(config, "seed", 1) != KARVELUNE_OK ||
        (stream = karvelune_config_open(config)) == nullptr) {
        std::fprintf(stderr, "LibraryBench: %s\n",
                     config != nullptr ? karvelune_config_error(config) : "out of memory");
        return 1;
    }
    static std::array<char, 64 * 1024> buffer;
    std::size_t used = 0;
    for (;;) {
        const std::ptrdiff_t written =
            karvelune_write(stream, config, KARVELUNE_FORMAT_LIST, buffer.data() + used,
                            buffer.size() - used, nullptr);
        if (written < 0) {
            std::fprintf(stderr, "LibraryBench: %s\n", karvelune_error(stream));
            return 1;
        }
        if (written == 0 && used == 0)
            break; // every name written (a list record always fits an empty buffer)
        if (written == 0) {
            Out(buffer.data(), used);
            used = 0;
        }
        used += static_cast<std::size_t>(written);
    }
    karvelune_close(stream);
    karvelune_config_free(config);
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc == 2 && std::strcmp(argv[1], "--write") == 0)
        return WriteNames();
    if (argc < 2) {
        std::fputs("usage: LibraryBench KARVELUNE_NAMES [ROUNDS]\n", stderr);
        return 2;
    }
    const int rounds = argc > 2 ? std::atoi(argv[2]) : RoundsOf(15);
    if (rounds < FewestRounds()) {
        std::fputs("LibraryBench: at least 7 rounds\n", stderr);
        return 2;
    }
    std::array<char, 4096> self{};
    if (readlink("/proc/self/exe", self.data(), self.size() - 1) <= 0) {
        std::perror("LibraryBench: /proc/self/exe");
        return 1;
    }
    Rounds library, program;
    const auto run = [](std::vector<std::string> args, Rounds& into) {
        const ChildRun child = RunChild(std::move(args), false);
        if (!child.clean) {
            std::fputs("LibraryBench: a run failed\n", stderr);
            std::exit(1);
        }
        into.Add(child.seconds);
    };
    for (int i = 0; i < rounds; ++i) {
        const auto timeLibrary = [&] { run({self.data(), "--write"}, library); };
        const auto timeProgram = [&] {
            run({argv[1], "--seed", "1", "--count", std::to_string(Names), "--format", "list"},
                program);
        };
        InTurn(i, timeLibrary, timeProgram);
    }
    const double minRatio = library.Min() / program.Min();
    const double medianRatio = library.Middle() / program.Middle();
    std::printf("a million list records, %d rounds in turn, each a process; min / median:\n",
                rounds);
    std::printf("  karvelune_write into 64 KiB:       %7.1f / %7.1f ms\n", library.Min() * 1e3,
                library.Middle() * 1e3);
    std::printf("  karvelune-names -n 1000000 -f list: %7.1f / %7.1f ms\n", program.Min() * 1e3,
                program.Middle() * 1e3);
    std::printf("  ratio %.2f / %.2f (target: at most 1.10) %s\n", minRatio, medianRatio,
                minRatio <= 1.10 && medianRatio <= 1.10 ? "met" : "NOT MET");
    return 0;
}
