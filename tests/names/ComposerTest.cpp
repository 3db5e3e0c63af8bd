/*
 * Tests ComposeName against scripted choices, so that each expected line follows from known list
 * indexes. Settings packs the five count texts and the options; Compose runs them with a script
 * and checks that the script was used up. Tests that look at the draw sequence or at a refusal
 * keep their own ScriptedRandom and read its moduli afterwards. The last two tests leave the
 * composer aside and check reseeding, the range of raw draws and the reduction to a list index.
 */
#include "Composer.h"
#include "Exception.h"
#include "ScriptedRandom.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

GenerationSettings Settings(CountTexts counts, bool translate = false, bool fourtz = false,
                            bool countLetters = false) {
    return GenerationSettings{std::move(counts), translate, fourtz, countLetters};
}

// The number of draws is pinned from both sides: one too many makes ScriptedRandom throw, one too
// few leaves a choice waiting and fails the check. The script is taken by value, so ExampleDraws
// can serve several cases.
Lines Compose(const GenerationSettings& settings, std::deque<std::uint32_t> choices) {
    ScriptedRandom random(std::move(choices));
    Lines lines = ComposeName(settings, random);
    EXPECT_TRUE(random.Exhausted()) << "fewer draws than scripted";
    return lines;
}

// Prefix entries 4, 8, 9, river 1, place 2 (and a rude word 0 that is not
// used), suffix 5.
const std::deque<std::uint32_t> ExampleDraws{4, 8, 9, 1, 2, 0, 5};
// In group order: prefix, river, place, suffix, complement. The place word takes two draws, so
// this needs 3 + 1 + 2 + 1 = 7 choices.
const CountTexts ExampleCounts{"3", "1", "1", "1", "0"};

TEST(ComposeName, WorkedExampleWithEveryCombinationOfOptions) {
    const std::string name = "Hintenobenaltenzornwickersheim";
    const std::string french = "Derrière au dessus vieux zorn wicker le hameau ";
    const std::string heading = "Et comme on dit dans l'intérieur :";
    const std::string count = "S'gebt 30 letter.";
    struct Case {
        bool translate, countLetters;
        Lines expected;
    };
    // The options only add lines, in a fixed order: name, heading with rendering, letter count,
    // then a closing empty line.
    for (const Case& c : {
             Case{false, false, {name, ""}},
             Case{true, false, {name, heading, french, ""}},
             Case{false, true, {name, count, ""}},
             Case{true, true, {name, heading, french, count, ""}},
         }) {
        EXPECT_EQ(
            Compose(Settings(ExampleCounts, c.translate, false, c.countLetters), ExampleDraws),
            c.expected)
            << "translate " << c.translate << ", count " << c.countLetters;
    }
}

TEST(ComposeName, DrawsInGroupOrderTwicePerPlaceAndComplement) {
    ScriptedRandom random(std::deque<std::uint32_t>(13, 0));
    ComposeName(Settings({"2", "2", "2", "1", "2"}), random);
    // Two prefixes from 10, two rivers from 4, two places as plain from 7 then rude from 6, one
    // suffix from 11, two complements from 4 then 7. The rude choice is drawn although fourtz is
    // off, so the option does not shift later draws.
    const std::vector<std::uint32_t> expected{10, 10, 4, 4, 7, 6, 7, 6, 11, 4, 7, 4, 7};
    EXPECT_EQ(random.moduli, expected);
    EXPECT_EQ(random.reseeds, 1);
}

TEST(ComposeName, FourtzTakesTheRudeWordOnBothLinesAndKeepsTheOthers) {
    // Place draws: plain 2, rude 3.
    const Lines lines =
        Compose(Settings({"1", "1", "1", "1", "1"}, true, true, true), {0, 0, 2, 3, 9, 1, 4});
    // The double space in the rendering is expected: one space follows each rendered word and
    // another starts the complement.
    EXPECT_EQ(lines,
              (Lines{"Drinnensouffelschnogelochkirch sous Bains de Pieds",
                     "Et comme on dit dans l'intérieur :",
                     "à l'intérieur souffel le trou-à-moustiques l'église  sous Bains de Pieds",
                     "S'gebt 50 letter.", ""}));
}

TEST(ComposeName, CapitalisesOnlyAsciiLetters) {
    struct Case {
        CountTexts counts;
        std::deque<std::uint32_t> draws;
        std::string french;
    };
    // Index 2 is the rendering, after the name and the heading. Its "à" is two bytes in UTF-8,
    // neither of them an ASCII letter, so it must stay unchanged.
    for (const Case& c : {
             Case{{"1", "0", "0", "0", "0"}, {0}, "à l'intérieur "},
             Case{{"0", "0", "0", "1", "0"}, {0}, "L'aslach "},
             Case{{"0", "0", "0", "1", "0"}, {9}, "L'église "},
         }) {
        EXPECT_EQ(Compose(Settings(c.counts, true), c.draws).at(2), c.french);
    }
}

TEST(ComposeName, ComplementsOnlyStartWithASpaceOnBothLines) {
    const Lines lines =
        Compose(Settings({"0", "0", "0", "0", "2"}, true, false, true), {0, 0, 3, 2});
    // The leading space is kept and counted: " sur Chapelle" has 13 characters and " au Forêt" 9,
    // hence 22.
    const std::string name = " sur Chapelle au Forêt";
    EXPECT_EQ(lines,
              (Lines{name, "Et comme on dit dans l'intérieur :", name, "S'gebt 22 letter.", ""}));
}

TEST(ComposeName, NothingToDrawGivesTheFallbacks) {
    // Negative counts behave as zero, down to the smallest 32-bit integer. The script is empty, so
    // a single draw would throw.
    for (const CountTexts& counts :
         {CountTexts{"0", "0", "0", "0", "0"}, CountTexts{"-1", "-5", "0", "-2147483648", "0"}}) {
        EXPECT_EQ(Compose(Settings(counts, true, true, true), {}),
                  (Lines{"Ah du speck du denkcht du bich fillich drole hein ?",
                         "Et comme on dit dans l'intérieur :",
                         "Ainsi donc vous eussiez cru être spirituel, cher utilisateur ?",
                         "S'gebt 51 letter.", ""}));
    }
}

TEST(ComposeName, NegativeCountsSkipOnlyTheirGroup) {
    EXPECT_EQ(Compose(Settings({"-3", "1", "-1", "1", "0"}), {3, 10}), (Lines{"Zinselzach", ""}));
}

TEST(ComposeName, FirstBadFieldInGroupOrderIsNamedAndNothingIsDrawn) {
    struct Case {
        CountTexts counts;
        std::string message;
    };
    for (const Case& c : {
             Case{{"1", "1", "", "1", "1"}, "'' is not a valid integer value"},
             Case{{"1", "1", "1", "abc", "x"}, "'abc' is not a valid integer value"},
             Case{{"1", "z", "1", "1", "5 "}, "'z' is not a valid integer value"},
             // A bad text after an oversized count still wins: all are read first.
             Case{{"2000000000", "1", "1", "1", "?"}, "'?' is not a valid integer value"},
         }) {
        ScriptedRandom random({});
        try {
            ComposeName(Settings(c.counts), random);
            ADD_FAILURE() << "accepted " << c.message;
        } catch (const EConvertError& error) {
            EXPECT_EQ(error.what(), c.message);
        }
        EXPECT_TRUE(random.moduli.empty());
    }
}

TEST(ComposeName, RefusesMoreWordsThanTheLimitBeforeDrawing) {
    const auto limit = std::to_string(MaxWordCount);
    const auto half = std::to_string(MaxWordCount / 2);
    const auto rest = std::to_string(MaxWordCount - MaxWordCount / 2);

    // Exactly at the limit (negative counts do not use any of it) composes.
    ScriptedRandom atLimit({});
    // With no choices scripted, the first draw throws std::logic_error. That exception shows the
    // limit check was passed, without composing a name of that size.
    EXPECT_THROW(ComposeName(Settings({half, "-7", rest, "0", "0"}), atLimit), std::logic_error)
        << "the press at the limit should have started drawing";

    // The first case is one word over the limit. In the last, the counts add up to 10737418235,
    // more than 32 bits hold, so the sum must not wrap back under the limit.
    for (const CountTexts& counts :
         {CountTexts{half, "1", rest, "0", "0"}, CountTexts{"0", "0", "0", "0", "2147483647"},
          CountTexts{"2147483647", "2147483647", "2147483647", "2147483647", "2147483647"}}) {
        ScriptedRandom random({});
        try {
            ComposeName(Settings(counts), random);
            ADD_FAILURE() << "an oversized name was accepted";
        } catch (const EConvertError&) {
            ADD_FAILURE() << "the limit is not a conversion error";
        } catch (const Exception& error) {
            EXPECT_NE(std::string(error.what()).find(limit), std::string::npos) << error.what();
        }
        EXPECT_TRUE(random.moduli.empty());
    }
}

TEST(ComposeName, LetterCountCountsCharactersNotBytes) {
    // "Forêt" holds a two-byte letter; the count is of characters.
    const Lines lines =
        Compose(Settings({"0", "0", "1", "0", "1"}, false, true, true), {0, 5, 1, 2});
    // 13 + 1 + 4 + 1 + 5 = 24 characters, but 25 bytes.
    EXPECT_EQ(lines.at(0), "Casperlefungi sous Forêt");
    EXPECT_EQ(lines.at(1), "S'gebt 24 letter.");
}

TEST(SystemRandomSource, DrawsBelowTwoToThe31AndDiffersFromPressToPress) {
    SystemRandomSource random;
    std::vector<std::uint32_t> first, second;
    random.Reseed();
    for (int i = 0; i < 64; ++i)
        first.push_back(random.Next());
    random.Reseed();
    for (int i = 0; i < 64; ++i)
        second.push_back(random.Next());
    for (const auto draw : first)
        EXPECT_LT(draw, 1u << 31);
    // Whole sequences are compared, because single draws of two presses may well coincide.
    EXPECT_NE(first, second) << "two reseeds in a row gave the same draws";
}

// Fixed overrides only the raw draw, so the base class's own Below is what runs: 2147483647 leaves
// 7 modulo 10 and 1 modulo 11.
TEST(RandomSource, ChoiceIsTheDrawModuloTheListSize) {
    class Fixed final : public RandomSource {
      public:
        void Reseed() override {}
        std::uint32_t Next() override { return 2147483647; }
    } random;
    EXPECT_EQ(random.Below(10), 7u);
    EXPECT_EQ(random.Below(11), 2147483647u % 11);
    EXPECT_EQ(random.Below(1), 0u);
}

} // namespace
