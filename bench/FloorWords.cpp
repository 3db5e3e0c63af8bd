// Writes the C header the command line's floor (NamesFloor.c) is compiled
// with: the word lists a name of the starting counts draws from, as C
// string literals, and those counts. The lists are the generator's data;
// how names are drawn from them the floor takes from the manual page alone.
//   FloorWords > FloorWords.h
#include "Composer.h"
#include "NameDraw.h"
#include "WordLists.h"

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
    const Counts counts = ReadCounts(StartingCounts);
    std::printf("/* Written by FloorWords: the word lists and the starting counts. */\n");
    std::printf("#define PREFIX_COUNT %d\n#define RIVER_COUNT %d\n#define PLACE_COUNT %d\n"
                "#define SUFFIX_COUNT %d\n#define COMPLEMENT_COUNT %d\n",
                counts.prefix, counts.river, counts.place, counts.suffix, counts.complement);
    Print("PREFIX_WORDS", PrefixWords);
    Print("RIVER_WORDS", RiverWords);
    Print("PLACE_WORDS", PlaceWords);
    Print("SUFFIX_WORDS", SuffixWords);
    Print("CONNECTOR_WORDS", ConnectorWords);
    Print("COMPLEMENT_NOUNS", ComplementNouns);
    return 0;
}
