// The names of a recipe whose letter count lies in a range, numbered from 0
// in the order of their choices (the first group's first choice first), so
// that a name can be drawn by its number. A run that needs rare names, or
// nearly every name there is, draws numbers instead of searching by chance.
//
// Counting works like NameCensus, slot by slot (a slot is one word or one
// complement of the name), but keeps for every slot how many ways the slots
// after it can end the name in range; spelling a number walks the slots and
// picks the choice whose block of numbers holds it.
#pragma once

#include "NameDraw.h"
#include "Wide128.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Names {

namespace NameNumbers {
// Numbers of names: 128 bits, so that the exact count of a large setting's
// names, and a number drawn among them, fit; the compiler's own type where it
// has one, the same numbers in two halves where it has none.
#ifdef __SIZEOF_INT128__
__extension__ typedef unsigned __int128 Number;
#else
using Number = Wide128;
#endif
inline constexpr Number Most = ~Number{0};
} // namespace NameNumbers

class NameIndex {
  public:
    using Number = NameNumbers::Number;

    // At most this many counts are kept (16 bytes each); a setting that
    // needs more is not numbered.
    static constexpr std::size_t MaxTableEntries = std::size_t{1} << 23;

    NameIndex(const NameRecipe& recipe, std::size_t fewest, std::size_t most);

    // Whether the names are numbered: false when there are too many to count
    // in 128 bits, or when the table would outgrow MaxTableEntries.
    bool Numbered() const { return numbered_; }
    // How many names have a letter count in range (when Numbered).
    Number Size() const { return size_; }
    // Writes the name with this number (below Size) into `lines`, as
    // DrawName finishes it.
    void Spell(Number number, NameLines& lines) const;

  private:
    struct Group {
        std::vector<std::int64_t> lengths; // each choice's letters, in choice order
        std::uint32_t nouns = 0;           // a complement's choice is connector * nouns + noun
        bool place = false;                // a place word takes two draws
    };
    // A slot's counts: ways[r - low] is the number of ways the slots from
    // this one on add exactly r letters, summed from `low` (prefix sums).
    struct Slot {
        std::size_t group = 0;
        std::int64_t low = 0;
        std::vector<Number> sums; // sums[i] = ways of low .. low + i - 1 letters
    };
    // How many ways the slots from `slot` on add between `fewest` and
    // `most` letters.
    Number Ways(std::size_t slot, std::int64_t fewest, std::int64_t most) const;

    NameRecipe recipe_;
    std::int64_t fewest_ = 0, most_ = 0;
    std::vector<Group> groups_;
    std::vector<Slot> slots_; // one more than the name's slots: the end
    bool numbered_ = true;
    Number size_ = 0;
};

} // namespace Names
