// The two-halves 128-bit number of 32-bit targets against the compiler's own
// unsigned __int128, on the values where halves meet and on random ones.
#include "Wide128.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using Names::Wide128;

namespace {

// The __extension__ keyword keeps pedantic builds from warning about a type outside the standard.
// The test needs a target whose compiler has it.
__extension__ typedef unsigned __int128 Builtin;

// Goes through Wide128's own shift and or, so a fault there could spoil both sides of an equality;
// Same therefore compares the 64-bit halves as well.
Wide128 WideOf(Builtin value) {
    return (Wide128(static_cast<std::uint64_t>(value >> 64)) << 64) |
           Wide128(static_cast<std::uint64_t>(value));
}

::testing::AssertionResult Same(Wide128 wide, Builtin builtin) {
    if (wide == WideOf(builtin) &&
        static_cast<std::uint64_t>(wide >> 64) == static_cast<std::uint64_t>(builtin >> 64) &&
        static_cast<std::uint64_t>(wide) == static_cast<std::uint64_t>(builtin))
        return ::testing::AssertionSuccess();
    // Printed as two hexadecimal halves, since standard streams have no output for 128-bit
    // integers.
    return ::testing::AssertionFailure()
           << std::hex << "got " << static_cast<std::uint64_t>(wide >> 64) << ":"
           << static_cast<std::uint64_t>(wide) << ", want "
           << static_cast<std::uint64_t>(builtin >> 64) << ":"
           << static_cast<std::uint64_t>(builtin);
}

} // namespace

TEST(Wide128, AgreesWithTheBuiltinType) {
    const Builtin one = 1;
    // Values at the seam and at both ends: 2^64 - 1 plus 1 must carry into the upper half, and all
    // ones plus 1 must wrap to 0.
    std::vector<Builtin> values = {0,
                                   1,
                                   2,
                                   ~std::uint64_t{0},
                                   one << 64,
                                   (one << 64) + 1,
                                   (one << 64) - 1,
                                   ~Builtin{0},
                                   ~Builtin{0} - 1,
                                   one << 127};
    // A fixed seed, so that a failure can be repeated.
    std::mt19937_64 random(2026);
    for (int i = 0; i < 200; ++i)
        values.push_back(Builtin{random()} << 64 | random());
    for (int i = 0; i < 50; ++i) // small numbers, whose carries cross the halves rarely
        values.push_back(random() >> (random() % 64));

    for (const Builtin a : values) {
        const Wide128 wa = WideOf(a);
        EXPECT_TRUE(Same(~wa, ~a));
        // Counts 0 and 64 matter most, as shifting a 64-bit half by 64 is undefined in C++. The
        // loop ends at 127 because 128 is undefined for the builtin type too.
        for (int bits = 0; bits < 128; ++bits) {
            EXPECT_TRUE(Same(wa << bits, a << bits)) << bits;
            EXPECT_TRUE(Same(wa >> bits, a >> bits)) << bits;
        }
        // Increments a copy, as wa is still needed for the pairs below.
        Wide128 next = wa;
        EXPECT_TRUE(Same(++next, a + 1));
        // Each pair comes in both orders, so subtraction also runs below zero, where both types
        // must wrap modulo 2^128.
        for (const Builtin b : values) {
            const Wide128 wb = WideOf(b);
            EXPECT_TRUE(Same(wa + wb, a + b));
            EXPECT_TRUE(Same(wa - wb, a - b));
            EXPECT_TRUE(Same(wa | wb, a | b));
            EXPECT_TRUE(Same(wa & wb, a & b));
            EXPECT_EQ(wa < wb, a < b);
            EXPECT_EQ(wa > wb, a > b);
            EXPECT_EQ(wa == wb, a == b);
            EXPECT_EQ(wa != wb, a != b);
        }
    }
    // From small integers and bool, as the builtin converts them.
    EXPECT_TRUE(Same(Wide128(true), Builtin{true}));
    // The top bit of the 32-bit value is set; it must widen with zeros, not as a sign.
    EXPECT_TRUE(Same(Wide128(std::uint32_t{0xFFFFFFFF}), Builtin{0xFFFFFFFF}));
}
