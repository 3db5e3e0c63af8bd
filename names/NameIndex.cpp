#include "NameIndex.h"

#include "NameCensus.h"

#include <algorithm>

namespace Names {

namespace {

using Number = NameIndex::Number;

// Adds into `sum`; false when the sum would not fit.
bool AddInto(Number& sum, Number more) {
    if (sum > NameNumbers::Most - more)
        return false;
    sum += more;
    return true;
}

// Serves DrawName the draws of one chosen name, in the order it asks.
class Replay {
  public:
    explicit Replay(const std::vector<std::uint32_t>& draws) : draws_(draws) {}
    // Each draw is already below n; the remainder only keeps that plain.
    std::uint32_t Below(std::uint32_t n) { return draws_[next_++] % n; }

  private:
    const std::vector<std::uint32_t>& draws_;
    std::size_t next_ = 0;
};

} // namespace

NameIndex::NameIndex(const NameRecipe& recipe, std::size_t fewest, std::size_t most)
    : recipe_(recipe) {
    // The groups of the name, and its slots in draw order.
    std::size_t slotCount = 0;
    std::vector<std::size_t> slotGroups;
    for (const GroupField& field : GroupOrder) {
        const std::int32_t count = recipe.counts.*field.count;
        if (count <= 0)
            continue;
        slotCount += static_cast<std::size_t>(count);
        if (slotCount > MaxTableEntries) {
            numbered_ = false;
            return;
        }
        Group& group = groups_.emplace_back();
        for (const std::string& piece : GroupPieces(field, recipe.options.rude))
            group.lengths.push_back(static_cast<std::int64_t>(CharacterCount(piece)));
        group.place = field.count == &Counts::place;
        if (field.count == &Counts::complement)
            group.nouns = static_cast<std::uint32_t>(WordLists::ComplementNouns.size());
        slotGroups.insert(slotGroups.end(), static_cast<std::size_t>(count), groups_.size() - 1);
    }

    // The fewest and most letters before each slot (and before the end).
    std::vector<std::int64_t> fewestBefore(slotCount + 1, 0), mostBefore(slotCount + 1, 0);
    for (std::size_t s = 0; s < slotCount; ++s) {
        const auto& lengths = groups_[slotGroups[s]].lengths;
        fewestBefore[s + 1] = fewestBefore[s] + *std::min_element(lengths.begin(), lengths.end());
        mostBefore[s + 1] = mostBefore[s] + *std::max_element(lengths.begin(), lengths.end());
    }
    const std::int64_t longest = mostBefore[slotCount];
    const auto bound = [&](std::size_t letters) {
        return static_cast<std::int64_t>(std::min<std::size_t>(
            letters, static_cast<std::size_t>(std::max<std::int64_t>(longest, 0)) + 1));
    };
    fewest_ = bound(fewest);
    most_ = bound(most);
    if (slotCount == 0) { // the fallback text, the one name there is
        const auto letters = static_cast<std::int64_t>(CharacterCount(NameTexts::EmptyName));
        size_ = fewest <= static_cast<std::size_t>(letters) &&
                static_cast<std::size_t>(letters) <= most;
        return;
    }

    // From the end back: the ways the slots from s on add r letters, for
    // the r that can still end a name in range.
    slots_.resize(slotCount + 1);
    std::size_t entries = 0;
    for (std::size_t s = slotCount + 1; s-- > 0;) {
        Slot& slot = slots_[s];
        const std::int64_t fewestAfter = fewestBefore[slotCount] - fewestBefore[s];
        const std::int64_t mostAfter = mostBefore[slotCount] - mostBefore[s];
        slot.low = std::max(fewestAfter, fewest_ - mostBefore[s]);
        const std::int64_t high = std::min(mostAfter, most_ - fewestBefore[s]);
        const std::size_t width =
            high < slot.low ? 0 : static_cast<std::size_t>(high - slot.low + 1);
        entries += width + 1;
        if (entries > MaxTableEntries) {
            numbered_ = false;
            return;
        }
        slot.sums.assign(width + 1, 0);
        for (std::size_t i = 0; i < width; ++i) {
            const std::int64_t letters = slot.low + static_cast<std::int64_t>(i);
            Number ways = 0;
            if (s == slotCount) {
                ways = letters == 0;
            } else {
                for (const std::int64_t length : groups_[slotGroups[s]].lengths) {
                    if (!AddInto(ways, Ways(s + 1, letters - length, letters - length))) {
                        numbered_ = false;
                        return;
                    }
                }
            }
            slot.sums[i + 1] = slot.sums[i];
            if (!AddInto(slot.sums[i + 1], ways)) {
                numbered_ = false;
                return;
            }
        }
        if (s < slotCount)
            slot.group = slotGroups[s];
    }
    size_ = Ways(0, fewest_, most_);
}

Number NameIndex::Ways(std::size_t slot, std::int64_t fewest, std::int64_t most) const {
    const Slot& counts = slots_[slot];
    const auto width = static_cast<std::int64_t>(counts.sums.size()) - 1;
    const std::int64_t from = std::max<std::int64_t>(fewest - counts.low, 0);
    const std::int64_t to = std::min<std::int64_t>(most - counts.low, width - 1);
    if (from > to)
        return 0;
    return counts.sums[static_cast<std::size_t>(to + 1)] -
           counts.sums[static_cast<std::size_t>(from)];
}

void NameIndex::Spell(Number number, NameLines& lines) const {
    std::vector<std::uint32_t> draws;
    std::int64_t letters = 0;
    for (std::size_t s = 0; s + 1 < slots_.size(); ++s) {
        const Group& group = groups_[slots_[s].group];
        // The choice whose block of numbers holds the number (the last
        // one, whatever is left, for a number below Size).
        std::uint32_t choice = 0;
        for (;; ++choice) {
            const std::int64_t length = group.lengths[choice];
            const Number ways = Ways(s + 1, fewest_ - letters - length, most_ - letters - length);
            if (number < ways || choice + 1 == group.lengths.size()) {
                letters += length;
                break;
            }
            number -= ways;
        }
        if (group.place) { // the plain list's draw, then the rude list's
            draws.push_back(recipe_.options.rude ? 0 : choice);
            draws.push_back(recipe_.options.rude ? choice : 0);
        } else if (group.nouns != 0) { // the connector, then the noun
            draws.push_back(choice / group.nouns);
            draws.push_back(choice % group.nouns);
        } else {
            draws.push_back(choice);
        }
    }
    Replay replay(draws);
    DrawName(recipe_, replay, lines);
}

} // namespace Names
