// How many distinct names a recipe can give, by length, worked out before
// anything is drawn: the command line refuses at once a run that asks for
// more distinct names than exist, or for a length no name has.
#pragma once

#include "NameDraw.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Names {

// The texts one choice of a group adds to the name line, one per choice, in
// the order of the choices: a word, or for a complement " <connector> <noun>"
// for every connector and noun.
std::vector<std::string> GroupPieces(const GroupField& group, bool rude);

class NameCensus {
  public:
    // Figures above this are held as this: "at least this many".
    static constexpr std::uint64_t Many = UINT64_MAX;

    explicit NameCensus(const NameRecipe& recipe);

    // Distinct names with between `fewest` and `most` letters (characters),
    // bounds included; saturates at Many.
    std::uint64_t Names(std::size_t fewest, std::size_t most) const;
    // The chance that one name drawn has that many letters.
    double Share(std::size_t fewest, std::size_t most) const;
    // The letters of the shortest and of the longest name.
    std::size_t Shortest() const { return shortest_; }
    std::size_t Longest() const { return shortest_ + names_.size() - 1; }
    // The bytes of a name, on average over the names drawn.
    double MeanBytes() const { return meanBytes_; }

  private:
    // Index i holds the names, and their chance, of shortest_ + i letters.
    std::size_t shortest_ = 0;
    std::vector<std::uint64_t> names_{1};
    std::vector<double> share_{1.0};
    double meanBytes_ = 0;
};

} // namespace Names
