#include "Possibility.h"

#include "ReadCount.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace Form {

namespace {

// A non-negative integer of any size, as base-10^9 limbs, least significant
// first. Five terms of up to 2^31 x 28 need about 180 bits; 32-bit or 64-bit
// arithmetic would overflow.
class BigNatural {
  public:
    explicit BigNatural(std::uint32_t value) {
        do {
            limbs_.push_back(value % Base);
            value /= Base;
        } while (value != 0);
    }

    // factor < 2^32 keeps limb x factor + carry below 2^62.
    void MultiplyBy(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (auto& limb : limbs_) {
            const std::uint64_t product = std::uint64_t{limb} * factor + carry;
            limb = static_cast<std::uint32_t>(product % Base);
            carry = product / Base;
        }
        for (; carry != 0; carry /= Base)
            limbs_.push_back(static_cast<std::uint32_t>(carry % Base));
    }

    std::string ToDecimal() const {
        std::string text = std::to_string(limbs_.back());
        for (auto limb = limbs_.rbegin() + 1; limb != limbs_.rend(); ++limb) {
            const std::string digits = std::to_string(*limb);
            text.append(9 - digits.size(), '0');
            text += digits;
        }
        return text;
    }

  private:
    static constexpr std::uint32_t Base = 1'000'000'000;
    std::vector<std::uint32_t> limbs_;
};

struct Group {
    const std::string CountTexts::*text;
    std::uint32_t factor;
};

// The figure's own constants, in reading order; they are not the sizes of
// the word lists.
constexpr std::array FactorTable{
    Group{&CountTexts::prefix, 10}, Group{&CountTexts::suffix, 11},
    Group{&CountTexts::place, 13},  Group{&CountTexts::complement, 28},
    Group{&CountTexts::river, 4},
};

} // namespace

std::string PossibilityCaption(const CountTexts& counts) {
    BigNatural magnitude(1);
    bool negative = false;
    for (const Group& group : FactorTable) {
        const std::int64_t value = ReadCount(counts.*group.text);
        if (value == 0)
            continue;
        negative ^= value < 0;
        magnitude.MultiplyBy(static_cast<std::uint32_t>(std::llabs(value)));
        magnitude.MultiplyBy(group.factor);
    }
    return "Acduellement " + std::string(negative ? "-" : "") + magnitude.ToDecimal() +
           " meilichkeiten !";
}

} // namespace Form
