// The C library against karvelune-names: a million names of seed 1 through
// karvelune_next, each formatted as a list record into one 64 KiB buffer
// (emptied, unwritten, when the next record does not fit), against
// `karvelune-names --seed 1 --count 1000000 --format list > /dev/null` as a
// whole process; medians of RUNS, and their ratio in this one run.
//   LibraryBench KARVELUNE_NAMES [RUNS]
#include "ChildProcess.h"
#include "Median.h"
#include "karvelune.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr std::uint64_t Names = 1'000'000;

// The library's time for the million names, and their bytes.
double LibraryRun(std::size_t& bytes) {
    const auto start = std::chrono::steady_clock::now();
    karvelune_settings settings;
    karvelune_settings_init(&settings);
    settings.count = Names;
    char error[256];
    karvelune_stream* stream = karvelune_open(&settings, 1, error, sizeof error);
    if (stream == nullptr) {
        std::fprintf(stderr, "LibraryBench: %s\n", error);
        std::exit(1);
    }
    static std::array<char, 64 * 1024> buffer;
    std::size_t used = 0;
    bytes = 0;
    karvelune_name name;
    while (karvelune_next(stream, &name) > 0) {
        std::ptrdiff_t length = karvelune_format_record(&settings, KARVELUNE_FORMAT_LIST, &name,
                                                        buffer.data() + used, buffer.size() - used);
        if (static_cast<std::size_t>(length) >= buffer.size() - used) { // full: start again
            bytes += used;
            used = 0;
            length = karvelune_format_record(&settings, KARVELUNE_FORMAT_LIST, &name, buffer.data(),
                                             buffer.size());
        }
        used += static_cast<std::size_t>(length);
    }
    bytes += used;
    karvelune_close(stream);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::fputs("usage: LibraryBench KARVELUNE_NAMES [RUNS]\n", stderr);
        return 2;
    }
    const int runs = argc > 2 ? std::atoi(argv[2]) : 15;
    std::vector<double> library, program;
    std::size_t bytes = 0;
    for (int i = 0; i < runs; ++i) { // in turn, so that both see the same machine
        library.push_back(LibraryRun(bytes));
        const ChildRun run =
            RunChild({argv[1], "--seed", "1", "--count", "1000000", "--format", "list"}, false);
        if (!run.clean) {
            std::fprintf(stderr, "LibraryBench: %s failed\n", argv[1]);
            return 1;
        }
        program.push_back(run.seconds);
    }
    const double ratio = Median(library) / Median(program);
    std::printf("a million list records (%zu bytes), medians of %d runs:\n", bytes, runs);
    std::printf("  karvelune_next + karvelune_format_record: %8.1f ms\n", Median(library) * 1e3);
    std::printf("  karvelune-names -n 1000000 -f list:       %8.1f ms\n", Median(program) * 1e3);
    std::printf("  ratio %.2f (target: at most 1.10) %s\n", ratio,
                ratio <= 1.10 ? "met" : "NOT MET");
    return 0;
}
