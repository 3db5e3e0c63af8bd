/*
 * Checks the caption that tells how many names the typed counts allow, and which field it blames
 * when one cannot be read. The figure is a product over the five groups, where a group with count
 * zero is left out. A table of cases covers signs, the forms a number may take and sizes past 64
 * bits; a separate test covers the order in which the fields are read.
 */
#include "Possibility.h"
#include "Exception.h"

#include <gtest/gtest.h>

#include <string>

using namespace Form;
using namespace Names;

namespace {

struct Case {
    CountTexts counts;
    // Kept as text because the largest figures have 52 digits, more than a built-in integer holds.
    const char* figure;
};

class PossibilityCaptionTest : public testing::TestWithParam<Case> {};

// Each non-zero group gives its count times a fixed factor. The prefix has 10 and the river 4, and
// a complement count of 2 gives 56, so its factor is 28. All zeros leave the empty product, 1. One
// negative count makes the figure negative and two cancel out.
TEST_P(PossibilityCaptionTest, MultipliesCountTimesFactorOverNonZeroGroups) {
    EXPECT_EQ(PossibilityCaption(GetParam().counts),
              std::string("Acduellement ") + GetParam().figure + " meilichkeiten !");
}

// Fields: prefix, river, place, suffix, complement.
INSTANTIATE_TEST_SUITE_P(
    Counts, PossibilityCaptionTest,
    testing::Values(Case{StartingCounts(), "17160"}, // the window's first figure
                    Case{{"0", "0", "0", "0", "0"}, "1"}, Case{{"-1", "1", "1", "1", "0"}, "-5720"},
                    Case{{"-1", "-1", "1", "1", "0"}, "5720"},
                    Case{{"0", "0", "0", "0", "2"}, "56"},
                    Case{{" 2", "x2", "$2", "0x2", "+2"}, "5125120"},
                    Case{{"1000", "1000", "1000", "1000", "1000"}, "160160000000000000000"},
                    // Just past what 32 bits hold: 53687092 x 10 x 4 = 2^31 + 32.
                    Case{{"53687092", "1", "0", "0", "0"}, "2147483680"},
                    Case{{"2147483647", "2147483647", "2147483647", "2147483647", "2147483647"},
                         "7314815677810036657077950619372741472251842689601120"},
                    Case{
                        {"-2147483648", "-2147483648", "-2147483648", "-2147483648", "-2147483648"},
                        "-7314815694841169105609442587744996513377942377594880"}));

// The reading order differs from ComposeName's: the river comes last here. With prefix "1" and the
// other four unreadable, the suffix "s" is the one named.
TEST(PossibilityCaption, ReadsPrefixSuffixPlaceComplementRiverAndNamesTheFirstBad) {
    struct Bad {
        CountTexts counts;
        // Holds the quotes too, so that an empty text shows as '' in the message.
        const char* named;
    };
    for (const Bad& bad :
         {Bad{{"1", "r", "p", "s", "c"}, "'s'"}, Bad{{"1", "r", "p", "1", "c"}, "'p'"},
          Bad{{"1", "r", "1", "1", "c"}, "'c'"}, Bad{{"1", "r", "1", "1", "1"}, "'r'"},
          Bad{{"", "1", "1", "1", "1"}, "''"}, Bad{{"1", "1", "1", "1 ", "1"}, "'1 '"}}) {
        try {
            PossibilityCaption(bad.counts);
            ADD_FAILURE() << "accepted " << bad.named;
        } catch (const EConvertError& error) {
            EXPECT_EQ(error.what(), std::string(bad.named) + " is not a valid integer value");
        }
    }
}

} // namespace
