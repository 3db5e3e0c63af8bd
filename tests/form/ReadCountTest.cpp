/*
 * Pins which texts ReadCount takes as a 32-bit number and which it refuses, through two tables,
 * one of values and one of texts that must raise EConvertError.
 */
#include "ReadCount.h"
#include "Exception.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using namespace Form;

namespace {

struct Accepted {
    const char* text;
    std::int32_t value;
};

class ReadCountAccepts : public testing::TestWithParam<Accepted> {};

TEST_P(ReadCountAccepts, ReturnsTheValue) {
    EXPECT_EQ(ReadCount(GetParam().text), GetParam().value) << '"' << GetParam().text << '"';
}

// Leading spaces, a sign and leading zeros are allowed in decimal. Hexadecimal starts with $, x or
// 0x, and its eight digits are taken as a bit pattern, so $FFFFFFFF is -1.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReadCountAccepts,
    testing::Values(Accepted{"0", 0}, Accepted{"3", 3}, Accepted{" 7", 7}, Accepted{"   -12", -12},
                    Accepted{"+5", 5}, Accepted{"-0", 0}, Accepted{"007", 7},
                    Accepted{"2147483647", 2147483647}, Accepted{"-2147483648", INT32_MIN},
                    Accepted{"000000000002147483647", 2147483647}, Accepted{"x10", 16},
                    Accepted{"0x10", 16}, Accepted{"$10", 16}, Accepted{"$FFFFFFFF", -1},
                    Accepted{"$ffffffff", -1}, Accepted{"0x7fffffff", 2147483647},
                    Accepted{"$80000000", INT32_MIN}, Accepted{" $0000000A", 10},
                    Accepted{"xAbC", 0xABC}));

class ReadCountRejects : public testing::TestWithParam<std::string> {};

TEST_P(ReadCountRejects, RaisesTheConversionErrorNamingTheText) {
    const std::string& text = GetParam();
    try {
        ReadCount(text);
        FAIL() << '"' << text << "\" was accepted";
    } catch (const EConvertError& error) {
        EXPECT_EQ(std::string(error.what()), "'" + text + "' is not a valid integer value");
    }
}

// Refused are trailing spaces, a sign before hexadecimal, a prefix without digits, a capital 0X, a
// tab, digits outside ASCII, decimals beyond 32 bits and a ninth significant hexadecimal digit.
INSTANTIATE_TEST_SUITE_P(Texts, ReadCountRejects,
                         testing::Values("", " ", "5 ", "-", "+", "$", "x", "0x", "-$10", "+x1",
                                         "1x", "2147483648", "-2147483649", "$100000000",
                                         "0x123456789", "$G", "1.5", "1e3", "\t5", "- 5", "٣",
                                         "trois", "0X10", "\xC3\xA9"));

} // namespace
