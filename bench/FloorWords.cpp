// Writes the C header the command line's floor (NamesFloor.c) is compiled
// with: the word lists a name draws from, as C string literals, and the
// default counts (the C library's). The lists are the generator's data;
// how names are drawn from them the floor takes from the manual page alone.
//   FloorWords > FloorWords.h
#include "WordLists.h"
#include "karvelune.h"

#include <cstdio>
#include <string_view>

using namespace Names;

namespace {

// A list as `static const char* const NAME[] = {...};` with its size as
// NAME_SIZE. Bytes other than printable ASCII are written as octal escapes.
template <class List> void Print(const char* name, const List& list) {
    std::printf("#define %s_SIZE %zuu\nstatic const char* const %s[] = {\n", name, list.size(),
                name);
    for (const std::string_view word : list) {
        std::printf("    \"");
        for (const char c : word) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte >= 0x20 && byte < 0x7F && c != '"' && c != '\\' && c != '?')
                std::putchar(c);
            else
                std::printf("\\%03o", byte);
        }
        std::printf("\",\n");
    }
    std::printf("};\n");
}

} // namespace

int main() {
    using namespace WordLists;
    karvelune_settings defaults;
    karvelune_settings_init(&defaults);
    std::printf("/* Written by FloorWords: the word lists and the default counts. */\n");
    std::printf("#define PREFIX_COUNT %lld\n#define RIVER_COUNT %lld\n#define PLACE_COUNT %lld\n"
                "#define SUFFIX_COUNT %lld\n#define COMPLEMENT_COUNT %lld\n",
                static_cast<long long>(defaults.prefix), static_cast<long long>(defaults.river),
                static_cast<long long>(defaults.place), static_cast<long long>(defaults.suffix),
                static_cast<long long>(defaults.complement));
    Print("PREFIX_WORDS", PrefixWords);
    Print("RIVER_WORDS", RiverWords);
    Print("PLACE_WORDS", PlaceWords);
    Print("SUFFIX_WORDS", SuffixWords);
    Print("CONNECTOR_WORDS", ConnectorWords);
    Print("COMPLEMENT_NOUNS", ComplementNouns);
    return 0;
}
