// The whole vocabulary of the generator: fixed lists of UTF-8 texts.
//
// The dialect-side lists are lower case; the composer joins them without
// separators. Three lists have a French rendering, paired entry for entry
// by index. The data is constant and exists before anything else runs.
#pragma once

#include <array>
#include <string_view>

namespace WordLists {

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

static_assert(PrefixTranslations.size() == PrefixWords.size());
static_assert(SuffixTranslations.size() == SuffixWords.size());
static_assert(FourtzTranslations.size() == FourtzWords.size());

} // namespace WordLists
