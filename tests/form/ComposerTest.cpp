/*
 * Checks how ComposeName turns five typed counts and three options into lines of text, and what
 * the system random source gives. Compose feeds it a fixed list of draws and expects the list to
 * be used up, so a case pins the drawing order as well as the text. The lines come in a set order:
 * the name, then the heading and the rendering when translate is on, then the letter count when
 * letters is on, and an empty line at the end. Tests of refused counts bypass Compose, because
 * they must look at the random source after the throw.
 */
#include "Composer.h"
#include "Exception.h"
#include "NameDraw.h"
#include "ScriptedRandom.h"
#include "WordLists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Form;
using namespace Names;

namespace {

using Lines = std::vector<std::string>;

// The options a case turns on; the rest stay off.
GenerationSettings Settings(CountTexts counts, NameOptions options = {}) {
    // The counts are taken by value and moved on, so a caller's shared constant such as
    // ExampleCounts stays intact between cases.
    return GenerationSettings{.counts = std::move(counts), .options = options};
}

// Takes the script by value, because ScriptedRandom uses it up while ExampleDraws has to serve
// several cases. The Exhausted check fails a case that scripts more draws than the composer makes,
// which the expected text alone would not show.
Lines Compose(const GenerationSettings& settings, std::deque<std::uint32_t> choices) {
    ScriptedRandom random(std::move(choices));
    Lines lines = ComposeName(settings, random);
    EXPECT_TRUE(random.Exhausted()) << "fewer draws than scripted";
    return lines;
}

// The worked example: three prefix words and one river, place and suffix
// word, drawing prefix entries 4, 8, 9, river 1, place 2 (and a rude word 0
// that is not used), suffix 5.
const std::deque<std::uint32_t> ExampleDraws{4, 8, 9, 1, 2, 0, 5};
// The counts are text, as typed in the fields, so each composition goes through the number reading
// too.
const CountTexts ExampleCounts{
    .prefix = "3", .river = "1", .place = "1", .suffix = "1", .complement = "0"};

// The same seven draws serve the four option sets: the options change which lines appear, not what
// is drawn. The name has 6 + 4 + 5 + 4 + 6 + 5 = 30 letters, which is the figure in the count
// line.
TEST(ComposeName, WorkedExampleWithEveryCombinationOfOptions) {
    const std::string name = "Hintenobenaltenzornwickersheim";
    // The trailing space belongs to the expected text: the suffix's rendering ends with one.
    const std::string french = "Derrière au dessus vieux zorn wicker le hameau ";
    const std::string heading = "Et comme on dit dans l'intérieur :";
    const std::string count = "S'gebt 30 letter.";
    struct Case {
        NameOptions options;
        Lines expected;
    };
    for (const Case& c : {
             Case{.options = {}, .expected = {name, ""}},
             Case{.options = {.translate = true}, .expected = {name, heading, french, ""}},
             Case{.options = {.letters = true}, .expected = {name, count, ""}},
             Case{.options = {.translate = true, .letters = true},
             .expected = {name, heading, french, count, ""}},
         }) {
        EXPECT_EQ(Compose(Settings(ExampleCounts, c.options), ExampleDraws), c.expected)
            << "translate " << c.options.translate << ", count " << c.options.letters;
    }
}

// Pins the bound passed to each draw. Two prefix, two river, two place, one suffix and two
// complement words take 2 + 2 + 4 + 1 + 4 = 13 draws, since a place word also draws a rude word
// and a complement draws a connector and then a noun.
TEST(ComposeName, DrawsInGroupOrderTwicePerPlaceAndComplement) {
    using namespace WordLists;
    // The bounds come from the lists themselves, so adding a word to a list does not break this
    // test.
    const auto size = [](const auto& list) { return static_cast<std::uint32_t>(list.size()); };
    const std::uint32_t prefix = size(PrefixWords), river = size(RiverWords),
                        place = size(PlaceWords), rude = size(FourtzWords),
                        suffix = size(SuffixWords), connector = size(ConnectorWords),
                        noun = size(ComplementNouns);
    const std::vector<std::uint32_t> expected{prefix, prefix,    river, river,  place,
                                              rude,   place,     rude,  suffix, connector,
                                              noun,   connector, noun};

    const CountTexts counts{
        .prefix = "2", .river = "2", .place = "2", .suffix = "1", .complement = "2"};
    // Zero is a valid index in a list of any size but an empty one, so the script needs only the
    // right length; the moduli are what is compared.
    ScriptedRandom random(std::deque<std::uint32_t>(expected.size(), 0));
    ComposeName(Settings(counts), random);
    EXPECT_EQ(random.moduli, expected);
    // The group table's figure, which tests and callers script draws by.
    EXPECT_EQ(DrawCount(ReadCounts(counts)), expected.size());
    // One reseed covers the whole name, not one per word or group.
    EXPECT_EQ(random.reseeds, 1);
}

// With rude on, the second draw of the pair picks the place word and the plain entry 2 is dropped.
// The double space before "sous" in the rendering is expected: the suffix ends with a space and
// the complement starts with one.
TEST(ComposeName, FourtzTakesTheRudeWordOnBothLinesAndKeepsTheOthers) {
    // Place draws: plain 2, rude 3.
    const Lines lines = Compose(
        Settings({"1", "1", "1", "1", "1"}, {.translate = true, .rude = true, .letters = true}),
        {0, 0, 2, 3, 9, 1, 4});
    EXPECT_EQ(lines,
              (Lines{"Drinnensouffelschnogelochkirch sous Bains de Pieds",
                     "Et comme on dit dans l'intérieur :",
                     "à l'intérieur souffel le trou-à-moustiques l'église  sous Bains de Pieds",
                     "S'gebt 50 letter.", ""}));
}

// A first letter outside ASCII stays as it is, so the rendering that starts with "à" is unchanged,
// while "l'église" gets a capital L and keeps its "é".
TEST(ComposeName, CapitalisesOnlyAsciiLetters) {
    struct Case {
        CountTexts counts;
        std::deque<std::uint32_t> draws;
        std::string french;
    };
    for (const Case& c : {
             Case{{"1", "0", "0", "0", "0"}, {0}, "à l'intérieur "},
             Case{{"0", "0", "0", "1", "0"}, {0}, "L'aslach "},
             Case{{"0", "0", "0", "1", "0"}, {9}, "L'église "},
         }) {
        // With translate on and letters off, index 2 is the rendering, after the name and the
        // heading.
        EXPECT_EQ(Compose(Settings(c.counts, {.translate = true}), c.draws).at(2), c.french);
    }
}

// Spaces count as letters here: 4 + 9 + 3 + 6 = 22, the leading space included. That space also
// stands where a capital would go, so the connector stays in lower case.
TEST(ComposeName, ComplementsOnlyStartWithASpaceOnBothLines) {
    const Lines lines = Compose(
        Settings({"0", "0", "0", "0", "2"}, {.translate = true, .letters = true}), {0, 0, 3, 2});
    const std::string name = " sur Chapelle au Forêt";
    EXPECT_EQ(lines,
              (Lines{name, "Et comme on dit dans l'intérieur :", name, "S'gebt 22 letter.", ""}));
}

// Zero and negative counts both draw nothing, down to the smallest 32-bit value. The empty script
// shows that the fixed sentences, whose first one has 51 characters, need no random number.
TEST(ComposeName, NothingToDrawGivesTheFallbacks) {
    for (const CountTexts& counts :
         {CountTexts{"0", "0", "0", "0", "0"}, CountTexts{"-1", "-5", "0", "-2147483648", "0"}}) {
        EXPECT_EQ(Compose(Settings(counts, {.translate = true, .rude = true, .letters = true}), {}),
                  (Lines{"Ah du speck du denkcht du bich fillich drole hein ?",
                         "Et comme on dit dans l'intérieur :",
                         "Ainsi donc vous eussiez cru être spirituel, cher utilisateur ?",
                         "S'gebt 51 letter.", ""}));
    }
}

// Draw 3 goes to the river and draw 10 to the suffix, so the skipped groups take nothing from the
// script.
TEST(ComposeName, NegativeCountsSkipOnlyTheirGroup) {
    EXPECT_EQ(Compose(Settings({"-3", "1", "-1", "1", "0"}), {3, 10}), (Lines{"Zinselzach", ""}));
}

// Group order is prefix, river, place, suffix, complement. In the second case "abc" in the suffix
// is named rather than "x" in the complement.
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
        // No bound was recorded, so the refusal came before the first draw.
        EXPECT_TRUE(random.moduli.empty());
    }
}

// Splitting the limit over two groups shows that it applies to the sum. With a limit of 2000, half
// and rest are 1000 each, and the script needs 1000 + 2 * 1000 = 3000 draws.
TEST(ComposeName, RefusesMoreWordsThanTheLimitBeforeDrawing) {
    const auto half = MaxWordCount / 2;
    const auto rest = MaxWordCount - half;

    // Exactly at the limit composes: negative counts use none of it, and each
    // place word takes two draws.
    ScriptedRandom atLimit(std::deque<std::uint32_t>(static_cast<std::size_t>(half + 2 * rest), 0));
    const Lines lines = ComposeName(
        Settings({std::to_string(half), "-7", std::to_string(rest), "0", "0"}), atLimit);
    EXPECT_TRUE(atLimit.Exhausted());
    EXPECT_EQ(lines.size(), 2u);

    // The first set is one word over the limit. The last adds up to 10737418235, more than 32 bits
    // hold, so the sum needs a wider type.
    for (const CountTexts& counts :
         {CountTexts{std::to_string(half), "1", std::to_string(rest), "0", "0"},
          CountTexts{"0", "0", "0", "0", "2147483647"},
          CountTexts{"2147483647", "2147483647", "2147483647", "2147483647", "2147483647"}}) {
        ScriptedRandom random({});
        try {
            ComposeName(Settings(counts), random);
            ADD_FAILURE() << "an oversized name was accepted";
        } catch (const EConvertError&) {
            // Handlers are tried in order, so this one stands first to tell a conversion error
            // from the Exception raised for the limit.
            ADD_FAILURE() << "the limit is not a conversion error";
        } catch (const Exception& error) {
            EXPECT_EQ(error.Message(), WordLimitMessage());
        }
        EXPECT_TRUE(random.moduli.empty());
    }
}

// The name has 13 + 5 + 6 = 24 characters but 25 bytes, so counting bytes would give 25. Without
// translate the count line follows the name at index 1.
TEST(ComposeName, LetterCountCountsCharactersNotBytes) {
    // "Forêt" holds a two-byte letter; the count is of characters.
    const Lines lines =
        Compose(Settings({"0", "0", "1", "0", "1"}, {.rude = true, .letters = true}), {0, 5, 1, 2});
    EXPECT_EQ(lines.at(0), "Casperlefungi sous Forêt");
    EXPECT_EQ(lines.at(1), "S'gebt 24 letter.");
}

// The two reseeds follow each other at once, so a seed taken from a coarse clock would give the
// same 64 draws twice and fail the test.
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
    EXPECT_NE(first, second) << "two reseeds in a row gave the same draws";
}

} // namespace
