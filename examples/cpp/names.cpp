// Twenty distinct names of at most 24 letters, drawn from the seed given as
// the first argument, with their letter counts, as JSON lines: the bytes of
//     karvelune-names --seed SEED --count 20 --unique --max-letters 24
//                     --letters --format jsonl
// Build with CMake (CMakeLists.txt beside this file).
#include <karvelune.h>

#include <cstdint>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

// A stream that closes itself.
using Stream = std::unique_ptr<karvelune_stream, decltype(&karvelune_close)>;

Stream Open(const karvelune_settings& settings, std::uint64_t seed) {
    char error[256];
    Stream stream(karvelune_open(&settings, seed, error, sizeof error), karvelune_close);
    if (!stream)
        throw std::runtime_error(error);
    return stream;
}

// One record in a format, whatever its length.
std::string Record(const karvelune_settings& settings, int format, const karvelune_name& name) {
    const std::ptrdiff_t length = karvelune_format_record(&settings, format, &name, nullptr, 0);
    if (length < 0)
        throw std::runtime_error("no such format");
    std::string record(static_cast<std::size_t>(length) + 1, '\0');
    karvelune_format_record(&settings, format, &name, record.data(), record.size());
    record.pop_back(); // the NUL
    return record;
}

} // namespace

int main(int argc, char** argv) {
    try {
        const std::uint64_t seed = argc > 1 ? std::stoull(argv[1]) : karvelune_fresh_seed();
        karvelune_settings settings;
        karvelune_settings_init(&settings);
        settings.count = 20;
        settings.unique = 1;
        settings.max_letters = 24;
        settings.letters = 1;

        const Stream stream = Open(settings, seed);
        const int jsonl = karvelune_format_find("jsonl");
        karvelune_name name;
        int got;
        while ((got = karvelune_next(stream.get(), &name)) > 0)
            std::cout << Record(settings, jsonl, name);
        if (got < 0)
            throw std::runtime_error(karvelune_error(stream.get()));
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "names: " << error.what() << "\n";
        return 1;
    }
}
