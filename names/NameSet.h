// The names a --unique run has given, so that none is given twice: their
// bytes one after another in large blocks, found through one open-addressing
// table of slots. A run knows how many names it gives, so the table is made
// once for them all and never grows for them; nothing is freed name by name.
// It takes about 16 to 43 bytes of slots a name besides the name's bytes,
// below the figure a run is refused by (UniqueBytesPerName, names/Run.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace Names {

class NameSet {
  public:
    // Room for `count` names without growing (the table grows past them).
    // Throws std::bad_alloc.
    void Reserve(std::uint64_t count);

    // Adds `name` unless it is in the set already; whether it was added.
    // Throws std::bad_alloc.
    bool Insert(std::string_view name) { return Insert(name, Hash(name)); }

    // The hash of a name to insert later, its slot fetched into the cache
    // meanwhile: a large set is read at random places, each a wait for
    // memory that the work in between hides.
    std::uint64_t Prefetch(std::string_view name) const;
    // Insert, with the hash Prefetch gave.
    bool Insert(std::string_view name, std::uint64_t hash);

    std::size_t Size() const { return size_; }

  private:
    // A name's place in the blocks, its length, and the upper half of its
    // hash, so that most slots of other names are passed over unread.
    struct Slot {
        const char* bytes = nullptr; // none: an empty slot
        std::uint32_t length = 0;
        std::uint32_t check = 0;
    };

    // The table for `count` names: at most three slots in four are taken.
    static std::size_t SlotsFor(std::uint64_t count);
    static std::uint64_t Hash(std::string_view name);
    // The slot of `name`, or the empty one where it would go.
    std::size_t Find(std::string_view name, std::uint64_t hash) const;
    void Rehash(std::size_t slots);
    const char* Keep(std::string_view name);

    // Taken from calloc: the system's zeroed pages are touched only where
    // names land.
    struct Free {
        void operator()(Slot* slots) const;
    };
    std::unique_ptr<Slot[], Free> slots_;
    std::size_t mask_ = 0; // the table's size less 1, a power of 2 less 1
    std::size_t size_ = 0;
    std::vector<std::unique_ptr<char[]>> blocks_;
    char* free_ = nullptr; // the room left in the last block
    std::size_t room_ = 0;
};

} // namespace Names
