#include "NameSet.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

namespace Names {

namespace {

// Names are kept in blocks of this size (a longer name in one of its own).
constexpr std::size_t BlockBytes = std::size_t{1} << 20;

} // namespace

// At most three slots in four are taken.
std::size_t NameSet::SlotsFor(std::uint64_t count) {
    std::uint64_t slots = 16;
    while (slots / 4 * 3 < count) {
        if (slots > std::numeric_limits<std::size_t>::max() / 2 / sizeof(Slot))
            throw std::bad_alloc();
        slots *= 2;
    }
    return static_cast<std::size_t>(slots);
}

std::uint64_t NameSet::Hash(std::string_view name) {
    // Eight bytes at a time, each mixed in by a multiplication; the last
    // ones, fewer than eight, as one word.
    std::uint64_t hash = 0x9E37'79B9'7F4A'7C15u ^ name.size();
    const auto mix = [&](std::uint64_t word) {
        hash = (hash ^ word) * 0xBF58'476D'1CE4'E5B9u;
        hash ^= hash >> 31;
    };
    std::size_t at = 0;
    for (; at + 8 <= name.size(); at += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, name.data() + at, 8);
        mix(word);
    }
    if (at < name.size()) {
        std::uint64_t word = 0;
        std::memcpy(&word, name.data() + at, name.size() - at);
        mix(word);
    }
    hash ^= hash >> 29;
    hash *= 0x94D0'49BB'1331'11EBu;
    return hash ^ (hash >> 32);
}

std::size_t NameSet::Find(std::string_view name, std::uint64_t hash) const {
    const auto check = static_cast<std::uint32_t>(hash >> 32);
    for (std::size_t at = static_cast<std::size_t>(hash) & mask_;; at = (at + 1) & mask_) {
        const Slot& slot = slots_[at];
        if (slot.bytes == nullptr)
            return at;
        if (slot.check == check && slot.length == name.size() &&
            std::memcmp(slot.bytes, name.data(), name.size()) == 0)
            return at;
    }
}

void NameSet::Free::operator()(Slot* slots) const {
    std::free(slots);
}

void NameSet::Rehash(std::size_t slots) {
    // An aggregate of zero bits is an empty slot: calloc's zeroes make one.
    std::unique_ptr<Slot[], Free> table(static_cast<Slot*>(std::calloc(slots, sizeof(Slot))));
    if (table == nullptr)
        throw std::bad_alloc();
    const std::size_t mask = slots - 1;
    for (std::size_t i = 0; slots_ != nullptr && i <= mask_; ++i) {
        const Slot& slot = slots_[i];
        if (slot.bytes == nullptr)
            continue;
        std::size_t at = static_cast<std::size_t>(Hash({slot.bytes, slot.length})) & mask;
        while (table[at].bytes != nullptr)
            at = (at + 1) & mask;
        table[at] = slot;
    }
    slots_ = std::move(table);
    mask_ = mask;
}

void NameSet::Reserve(std::uint64_t count) {
    const std::size_t slots = SlotsFor(count);
    if (slots_ == nullptr || slots > mask_ + 1)
        Rehash(slots);
}

const char* NameSet::Keep(std::string_view name) {
    if (name.size() > room_) {
        const std::size_t size = std::max(BlockBytes, name.size());
        blocks_.push_back(std::unique_ptr<char[]>(new char[size])); // not cleared
        free_ = blocks_.back().get();
        room_ = size;
    }
    char* kept = free_;
    std::memcpy(kept, name.data(), name.size());
    free_ += name.size();
    room_ -= name.size();
    return kept;
}

std::uint64_t NameSet::Prefetch(std::string_view name) const {
    const std::uint64_t hash = Hash(name);
    if (slots_ != nullptr)
        __builtin_prefetch(&slots_[static_cast<std::size_t>(hash) & mask_]);
    return hash;
}

bool NameSet::Insert(std::string_view name, std::uint64_t hash) {
    if (name.size() > std::numeric_limits<std::uint32_t>::max())
        throw std::bad_alloc();
    if (slots_ == nullptr || size_ + 1 > (mask_ + 1) / 4 * 3)
        Rehash(SlotsFor(size_ + 1));
    Slot& slot = slots_[Find(name, hash)];
    if (slot.bytes != nullptr)
        return false;
    // An empty name has a place too: an empty slot is one with none.
    static constexpr char Empty = '\0';
    slot.bytes = name.empty() ? &Empty : Keep(name);
    slot.length = static_cast<std::uint32_t>(name.size());
    slot.check = static_cast<std::uint32_t>(hash >> 32);
    ++size_;
    return true;
}

} // namespace Names
