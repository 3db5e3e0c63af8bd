// Prints the library's word lists as one JSON object, {"PrefixWords": [...],
// ...}, so that the command-line tests take them from the program's own
// data. No word holds a quote, a backslash or a control character.
#include "WordLists.h"

#include <cstdio>
#include <string_view>

using namespace Names;

namespace {

template <class List> void Print(std::string_view name, const List& list, bool last = false) {
    std::printf("\"%.*s\": [", static_cast<int>(name.size()), name.data());
    const char* separator = "";
    for (const std::string_view word : list) {
        std::printf("%s\"%.*s\"", separator, static_cast<int>(word.size()), word.data());
        separator = ", ";
    }
    std::printf("]%s\n", last ? "" : ",");
}

} // namespace

int main() {
    using namespace WordLists;
    std::printf("{\n");
    Print("PrefixWords", PrefixWords);
    Print("RiverWords", RiverWords);
    Print("PlaceWords", PlaceWords);
    Print("SuffixWords", SuffixWords);
    Print("ConnectorWords", ConnectorWords);
    Print("ComplementNouns", ComplementNouns);
    Print("FourtzWords", FourtzWords, true);
    std::printf("}\n");
}
