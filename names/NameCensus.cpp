/*
 * Works out the distribution of name lengths group by group. The constructor turns each group's
 * pieces into a table of choices per character length, then folds that table in once per word, so
 * the cost follows the spread of lengths and not the number of possible names. Names and Share
 * afterwards just sum a slice of the finished tables. Counts saturate where they would overflow,
 * while chances are kept apart as doubles, so they stay usable after a count has hit the ceiling.
 */
#include "NameCensus.h"

#include <algorithm>
#include <limits>
#include <map>

namespace Names {

namespace {

// Many is the largest 64-bit value, so Many - b cannot wrap and the test is made before the sum
// could.
std::uint64_t SaturatingAdd(std::uint64_t a, std::uint64_t b) {
    return a > NameCensus::Many - b ? NameCensus::Many : a + b;
}

std::uint64_t SaturatingMultiply(std::uint64_t a, std::uint64_t b) {
    // A zero b must skip the division; the product is then simply 0.
    return b != 0 && a > NameCensus::Many / b ? NameCensus::Many : a * b;
}

} // namespace

std::vector<std::string> GroupPieces(const GroupField& group, bool rude) {
    using namespace WordLists;
    const auto words = [](const auto& list) {
        return std::vector<std::string>(list.begin(), list.end());
    };
    if (group.count == &Counts::prefix)
        return words(PrefixWords);
    if (group.count == &Counts::river)
        return words(RiverWords);
    if (group.count == &Counts::place)
        return rude ? words(FourtzWords) : words(PlaceWords);
    if (group.count == &Counts::suffix)
        return words(SuffixWords);
    // The noun varies fastest, so a piece's index is connector * nouns + noun; NameIndex::Spell
    // splits its choice back into two draws on that basis.
    std::vector<std::string> pieces;
    for (const auto connector : ConnectorWords) {
        for (const auto noun : ComplementNouns) {
            std::string& piece = pieces.emplace_back(" ");
            piece.append(connector).append(" ").append(noun);
        }
    }
    return pieces;
}

NameCensus::NameCensus(const NameRecipe& recipe) {
    bool empty = true;
    for (const GroupField& group : GroupOrder) {
        const std::int32_t count = recipe.counts.*group.count;
        if (count <= 0)
            continue;
        empty = false;
        // The group's choices by length.
        std::map<std::size_t, std::uint64_t> byLength;
        const std::vector<std::string> pieces = GroupPieces(group, recipe.options.rude);
        double bytes = 0;
        for (const std::string& piece : pieces) {
            ++byLength[CharacterCount(piece)];
            bytes += static_cast<double>(piece.size());
        }
        meanBytes_ += static_cast<double>(count) * bytes / static_cast<double>(pieces.size());
        // The map is sorted by length, so the first and last entries give the shortest and longest
        // piece.
        const std::vector<std::pair<std::size_t, std::uint64_t>> lengths(byLength.begin(),
                                                                         byLength.end());
        const std::size_t low = lengths.front().first, high = lengths.back().first;
        const double chance = 1.0 / static_cast<double>(pieces.size());

        // Each word adds one piece: a convolution of the lengths so far with
        // the piece lengths.
        for (std::int32_t word = 0; word < count; ++word) {
            // Example: two pieces of 3 letters and one of 5 turn {1} into {2, 0, 1} with shortest_
            // 3; a second such word gives {4, 0, 4, 0, 1} with shortest_ 6, nine names in all.
            std::vector<std::uint64_t> names(names_.size() + high - low, 0);
            std::vector<double> share(names.size(), 0.0);
            for (std::size_t i = 0; i < names_.size(); ++i) {
                for (const auto& [length, choices] : lengths) {
                    const std::size_t j = i + length - low;
                    names[j] = SaturatingAdd(names[j], SaturatingMultiply(names_[i], choices));
                    share[j] += share_[i] * chance * static_cast<double>(choices);
                }
            }
            names_ = std::move(names);
            share_ = std::move(share);
            shortest_ += low;
        }
    }
    // The tables still hold their initial single entry, which now stands for this one text with
    // chance 1.
    if (empty) { // the fallback text
        shortest_ = CharacterCount(NameTexts::EmptyName);
        meanBytes_ = static_cast<double>(NameTexts::EmptyName.size());
    }
}

std::uint64_t NameCensus::Names(std::size_t fewest, std::size_t most) const {
    std::uint64_t total = 0;
    // Clamping keeps the index inside the table, and a range that misses it sums to 0.
    for (std::size_t length = std::max(fewest, Shortest()); length <= std::min(most, Longest());
         ++length)
        total = SaturatingAdd(total, names_[length - shortest_]);
    return total;
}

double NameCensus::Share(std::size_t fewest, std::size_t most) const {
    double total = 0;
    for (std::size_t length = std::max(fewest, Shortest()); length <= std::min(most, Longest());
         ++length)
        total += share_[length - shortest_];
    // Rounding in the added doubles may carry the sum slightly past 1.
    return std::min(total, 1.0);
}

} // namespace Names
