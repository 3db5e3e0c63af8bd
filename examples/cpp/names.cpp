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

// A config and a stream that free themselves.
using Config = std::unique_ptr<karvelune_config, decltype(&karvelune_config_free)>;
using Stream = std::unique_ptr<karvelune_stream, decltype(&karvelune_close)>;

// Sets a setting by name, or says why it cannot be.
void Set(karvelune_config* config, const char* name, std::uint64_t value) {
    if (karvelune_config_set_uint(config, name, value) != KARVELUNE_OK)
        throw std::runtime_error(karvelune_config_error(config));
}

// One record in a format, whatever its length.
std::string Record(const karvelune_config* config, int format, const karvelune_name& name) {
    const std::ptrdiff_t length = karvelune_config_format_record(config, format, &name, nullptr, 0);
    if (length < 0)
        throw std::runtime_error("no such format");
    std::string record(static_cast<std::size_t>(length) + 1, '\0');
    karvelune_config_format_record(config, format, &name, record.data(), record.size());
    record.pop_back(); // the NUL
    return record;
}

} // namespace

int main(int argc, char** argv) {
    try {
        const std::uint64_t seed = argc > 1 ? std::stoull(argv[1]) : karvelune_fresh_seed();
        const Config config(karvelune_config_new(), karvelune_config_free);
        if (!config)
            throw std::bad_alloc();
        Set(config.get(), "seed", seed);
        Set(config.get(), "count", 20);
        Set(config.get(), "unique", 1);
        Set(config.get(), "max_letters", 24);
        Set(config.get(), "letters", 1);

        const Stream stream(karvelune_config_open(config.get()), karvelune_close);
        if (!stream)
            throw std::runtime_error(karvelune_config_error(config.get()));
        const int jsonl = karvelune_format_find("jsonl");
        karvelune_name name;
        int got;
        while ((got = karvelune_next(stream.get(), &name)) > 0)
            std::cout << Record(config.get(), jsonl, name);
        if (got < 0)
            throw std::runtime_error(karvelune_error(stream.get()));
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "names: " << error.what() << "\n";
        return 1;
    }
}
