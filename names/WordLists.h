// The whole vocabulary of the generator: fixed lists of UTF-8 texts.
//
// The dialect-side lists are lower case; the composer joins them without
// separators. Three lists have a French rendering, paired entry for entry
// by index. The data is constant and exists before anything else runs.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

namespace Names {

namespace WordLists {

// The bytes of UTF-8 one word may take: the drawing copies every word as a
// block of this size (names/NameDraw.h). A longer word fails to compile at
// the checks at the end of this file, with the word (GCC quotes it), its size
// and its list in the compiler's message.
inline constexpr std::size_t WordRoom = 32;

using namespace std::string_view_literals;

inline constexpr std::array PrefixWords{
    "drinnen"sv, "draussen"sv, "nieder"sv, "einander"sv, "hinten"sv,
    "unten"sv,   "daruber"sv,  "ober"sv,   "oben"sv,     "alten"sv,
};

// "ober" and "oben" share a rendering on purpose.
inline constexpr std::array PrefixTranslations{
    "à l'intérieur"sv, "en dehors"sv, "près"sv,      "ensemble"sv,  "derrière"sv,
    "en dessous"sv,    "de ça"sv,     "au dessus"sv, "au dessus"sv, "vieux"sv,
};

inline constexpr std::array RiverWords{"souffel"sv, "zorn"sv, "breuch"sv, "zinsel"sv};

inline constexpr std::array PlaceWords{
    "schtrutzer"sv, "schwindrat"sv, "wicker"sv, "scharrach"sv, "berg"sv, "weyer"sv, "wiwer"sv,
};

inline constexpr std::array SuffixWords{
    "aslach"sv, "bergen"sv, "tal"sv,    "stein"sv, "bourg"sv, "sheim"sv,
    "wald"sv,   "dorf"sv,   "willer"sv, "kirch"sv, "zach"sv,
};

// "la fôret" is spelt that way here, unlike "Forêt" among the complements.
inline constexpr std::array SuffixTranslations{
    "l'aslach"sv, "la montagne"sv, "la vallée"sv, "la pierre"sv, "le bourg"sv, "le hameau"sv,
    "la fôret"sv, "le village"sv,  "la ville"sv,  "l'église"sv,  "le zach"sv,
};

inline constexpr std::array ConnectorWords{"sur"sv, "sous"sv, "les"sv, "au"sv};

inline constexpr std::array ComplementNouns{
    "Chapelle"sv,         "Bains"sv, "Forêt"sv, "Val"sv, "Bains de Pieds"sv, "Zone industrielle"sv,
    "Zone commerciale"sv,
};

inline constexpr std::array FourtzWords{
    "fourtz"sv, "schneck"sv, "arschloch"sv, "schnogeloch"sv, "zylinder"sv, "casperlefungi"sv,
};

inline constexpr std::array FourtzTranslations{
    "le pet"sv,      "la chatte"sv,     "le trou-du-cul"sv, "le trou-à-moustiques"sv,
    "le cylindre"sv, "la télévision"sv,
};

// A word as a template argument, so that the compiler's message quotes it.
template <std::size_t N> struct QuotedWord { char text[N]{}; };
template <QuotedWord word, std::size_t size, std::size_t index> constexpr bool FitsWordRoom() {
    static_assert(size <= WordRoom, "a word is longer than WordLists::WordRoom bytes; the "
                                    "template arguments above give the word and its size");
    return true;
}
template <const auto& list, std::size_t... I> constexpr bool WordsFit(std::index_sequence<I...>) {
    const auto quoted = []<std::size_t index>() {
        QuotedWord<list[index].size() + 1> word;
        std::copy(list[index].begin(), list[index].end(), word.text);
        return word;
    };
    return (FitsWordRoom<quoted.template operator()<I>(), list[I].size(), I>() && ...);
}
template <const auto& list> constexpr bool EveryWordFits() {
    return WordsFit<list>(std::make_index_sequence<list.size()>());
}

// Calls `use(list)` for every word list.
template <class Use> constexpr void ForEveryList(Use use) {
    use(PrefixWords);
    use(PrefixTranslations);
    use(RiverWords);
    use(PlaceWords);
    use(SuffixWords);
    use(SuffixTranslations);
    use(ConnectorWords);
    use(ComplementNouns);
    use(FourtzWords);
    use(FourtzTranslations);
}

static_assert(EveryWordFits<PrefixWords>());
static_assert(EveryWordFits<PrefixTranslations>());
static_assert(EveryWordFits<RiverWords>());
static_assert(EveryWordFits<PlaceWords>());
static_assert(EveryWordFits<SuffixWords>());
static_assert(EveryWordFits<SuffixTranslations>());
static_assert(EveryWordFits<ConnectorWords>());
static_assert(EveryWordFits<ComplementNouns>());
static_assert(EveryWordFits<FourtzWords>());
static_assert(EveryWordFits<FourtzTranslations>());
static_assert(PrefixTranslations.size() == PrefixWords.size());
static_assert(SuffixTranslations.size() == SuffixWords.size());
static_assert(FourtzTranslations.size() == FourtzWords.size());

} // namespace WordLists

} // namespace Names
