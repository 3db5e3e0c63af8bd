// An unsigned 128-bit number for compilers without unsigned __int128 (a
// 32-bit target such as Windows' i686): the operations NameIndex and
// NameStream use, with the builtin type's results, wrapping modulo 2^128.
#pragma once

#include <compare>
#include <concepts>
#include <cstdint>

namespace Names {

class Wide128 {
  public:
    constexpr Wide128() = default;
    // From any non-negative integer (and bool), as the builtin converts.
    template <std::integral Integer>
    constexpr Wide128(Integer value) : low_(static_cast<std::uint64_t>(value)) {} // NOLINT

    // The low 64 bits, as static_cast of the builtin gives them.
    constexpr explicit operator std::uint64_t() const { return low_; }

    friend constexpr Wide128 operator+(Wide128 a, Wide128 b) {
        const std::uint64_t low = a.low_ + b.low_;
        return Halves(a.high_ + b.high_ + (low < a.low_ ? 1u : 0u), low);
    }
    friend constexpr Wide128 operator-(Wide128 a, Wide128 b) {
        return Halves(a.high_ - b.high_ - (a.low_ < b.low_ ? 1u : 0u), a.low_ - b.low_);
    }
    friend constexpr Wide128 operator|(Wide128 a, Wide128 b) {
        return Halves(a.high_ | b.high_, a.low_ | b.low_);
    }
    friend constexpr Wide128 operator&(Wide128 a, Wide128 b) {
        return Halves(a.high_ & b.high_, a.low_ & b.low_);
    }
    constexpr Wide128 operator~() const { return Halves(~high_, ~low_); }
    // Shifts by 0 to 127 bits.
    friend constexpr Wide128 operator<<(Wide128 a, int bits) {
        if (bits == 0)
            return a;
        if (bits >= 64)
            return Halves(a.low_ << (bits - 64), 0);
        return Halves(a.high_ << bits | a.low_ >> (64 - bits), a.low_ << bits);
    }
    friend constexpr Wide128 operator>>(Wide128 a, int bits) {
        if (bits == 0)
            return a;
        if (bits >= 64)
            return Halves(0, a.high_ >> (bits - 64));
        return Halves(a.high_ >> bits, a.low_ >> bits | a.high_ << (64 - bits));
    }
    constexpr Wide128& operator+=(Wide128 b) { return *this = *this + b; }
    constexpr Wide128& operator-=(Wide128 b) { return *this = *this - b; }
    constexpr Wide128& operator&=(Wide128 b) { return *this = *this & b; }
    constexpr Wide128& operator>>=(int bits) { return *this = *this >> bits; }
    constexpr Wide128& operator++() { return *this += 1u; }

    // The high half first: the members' order is the numbers' order.
    friend constexpr bool operator==(const Wide128&, const Wide128&) = default;
    friend constexpr auto operator<=>(const Wide128&, const Wide128&) = default;

  private:
    static constexpr Wide128 Halves(std::uint64_t high, std::uint64_t low) {
        Wide128 number;
        number.high_ = high;
        number.low_ = low;
        return number;
    }

    std::uint64_t high_ = 0, low_ = 0;
};

} // namespace Names
