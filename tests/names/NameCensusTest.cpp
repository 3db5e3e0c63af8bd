#include "NameCensus.h"
#include "NameDraw.h"
#include "NameIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace Names;

namespace {

// Every choice in turn: an odometer over the draws of one name.
class EveryChoice {
  public:
    std::uint32_t Below(std::uint32_t n) {
        if (next_ == digits_.size())
            digits_.push_back({0, n});
        return digits_[next_++].value;
    }
    // Moves to the next combination; false after the last.
    bool Advance() {
        next_ = 0;
        for (auto digit = digits_.rbegin(); digit != digits_.rend(); ++digit) {
            if (++digit->value < digit->base)
                return true;
            digit->value = 0;
        }
        return false;
    }

  private:
    struct Digit {
        std::uint32_t value, base;
    };
    std::vector<Digit> digits_;
    std::size_t next_ = 0;
};

// The distinct names of a recipe by length, found by drawing every choice.
std::map<std::size_t, std::set<std::string>> AllNames(const NameRecipe& recipe) {
    std::map<std::size_t, std::set<std::string>> names;
    EveryChoice choices;
    NameLines lines;
    do {
        DrawName(recipe, choices, lines);
        names[LetterCount(lines)].emplace(lines.name.View());
    } while (choices.Advance());
    return names;
}

TEST(NameCensus, MatchesEveryNameDrawnForSmallRecipes) {
    for (const NameRecipe& recipe : {
             NameRecipe{.counts = {1, 1, 1, 1, 0}},
             NameRecipe{.counts = {2, 0, 1, 0, 1}, .options = {.rude = true}},
             NameRecipe{.counts = {0, 2, 0, 1, 2}},
             NameRecipe{.counts = {0, 0, 0, 0, 0}},
             NameRecipe{.counts = {-4, 0, 2, -1, 0}, .options = {.rude = true}},
         }) {
        const auto names = AllNames(recipe);
        const NameCensus census(recipe);
        EXPECT_EQ(census.Shortest(), names.begin()->first);
        EXPECT_EQ(census.Longest(), names.rbegin()->first);
        std::uint64_t total = 0;
        double bytes = 0;
        for (const auto& [length, spelt] : names) {
            for (const std::string& name : spelt)
                bytes += static_cast<double>(name.size());
        }
        for (std::size_t length = census.Shortest(); length <= census.Longest(); ++length) {
            const std::uint64_t expected = names.contains(length) ? names.at(length).size() : 0;
            EXPECT_EQ(census.Names(length, length), expected) << "length " << length;
            total += expected;
        }
        EXPECT_EQ(census.Names(0, SIZE_MAX), total);
        EXPECT_DOUBLE_EQ(census.Share(0, SIZE_MAX), 1.0);
        // Every choice is one name, as likely as any other.
        EXPECT_NEAR(census.MeanBytes(), bytes / static_cast<double>(total), 1e-9);
    }
}

TEST(NameCensus, ShareIsTheChanceOfALengthAndFiguresSaturate) {
    // One river word: the share of a length is that of the river words.
    const NameCensus rivers(NameRecipe{.counts = {0, 1, 0, 0, 0}});
    const auto riversOf = [](std::size_t fewest, std::size_t most) {
        return std::count_if(WordLists::RiverWords.begin(), WordLists::RiverWords.end(),
                             [&](std::string_view word) {
                                 const std::size_t letters = CharacterCount(word);
                                 return letters >= fewest && letters <= most;
                             });
    };
    const double size = static_cast<double>(WordLists::RiverWords.size());
    for (const auto& [fewest, most] :
         {std::pair<std::size_t, std::size_t>{4, 4}, {6, 7}, {1, 100}}) {
        EXPECT_DOUBLE_EQ(rivers.Share(fewest, most),
                         static_cast<double>(riversOf(fewest, most)) / size);
        EXPECT_EQ(rivers.Names(fewest, most), static_cast<std::uint64_t>(riversOf(fewest, most)));
    }
    EXPECT_EQ(rivers.Names(rivers.Longest() + 1, 100), 0u);
    EXPECT_EQ(rivers.Names(7, 3), 0u);

    // 10^100 names: more than 64 bits hold.
    const NameCensus huge(NameRecipe{.counts = {100, 0, 0, 0, 0}});
    EXPECT_EQ(huge.Names(0, SIZE_MAX), NameCensus::Many);
    EXPECT_NEAR(huge.Share(0, SIZE_MAX), 1.0, 1e-9);
}

// The census counts word choices; they are names only if no two choices
// spell the same line. Reading a line from the left, the group of each place
// is known, so it decodes uniquely if, whenever one piece of a group is a
// proper prefix of another, what remains can start nothing that may follow:
// a piece of the same or of a later group.
TEST(NameCensus, DistinctChoicesSpellDistinctNames) {
    std::vector<std::vector<std::string>> groups;
    for (const GroupField& group : GroupOrder) {
        for (const bool rude : {false, true}) {
            if (rude && group.count != &Counts::place)
                continue;
            groups.push_back(GroupPieces(group, rude));
        }
    }
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const auto& pieces = groups[g];
        EXPECT_EQ(std::set<std::string>(pieces.begin(), pieces.end()).size(), pieces.size());
        for (const std::string& shorter : pieces) {
            for (const std::string& longer : pieces) {
                if (longer.size() <= shorter.size() || !longer.starts_with(shorter))
                    continue;
                const std::string rest = longer.substr(shorter.size());
                for (std::size_t later = g; later < groups.size(); ++later) {
                    for (const std::string& next : groups[later]) {
                        const std::size_t common = std::min(rest.size(), next.size());
                        EXPECT_NE(rest.substr(0, common), next.substr(0, common))
                            << '"' << shorter << "\" + \"" << next << "\" may read as \"" << longer
                            << '"';
                    }
                }
            }
        }
    }
}

} // namespace

// Numbering the names in a letter range: every number spells a different
// name in range, and together they are every such name.
TEST(NameIndex, NumbersEveryNameInRangeOnce) {
    struct Case {
        NameRecipe recipe;
        std::size_t fewest, most;
    };
    const NameRecipe mixed{.counts = {1, 1, 1, 1, 0}};
    const NameRecipe rude{.counts = {2, 0, 1, 0, 1}, .options = {.rude = true}};
    const NameRecipe empty{.counts = {0, -3, 0, 0, 0}};
    const std::size_t emptyLength = CharacterCount(NameTexts::EmptyName);
    for (const auto& [recipe, fewest, most] : {
             Case{mixed, 0, SIZE_MAX},
             Case{mixed, 20, 22},
             Case{mixed, 0, 16},
             Case{rude, 31, 33},
             Case{rude, 45, SIZE_MAX},
             Case{empty, 0, SIZE_MAX},
             Case{empty, emptyLength + 1, SIZE_MAX},
             Case{mixed, 1000, SIZE_MAX},
         }) {
        std::set<std::string> expected;
        for (const auto& [length, names] : AllNames(recipe)) {
            if (length >= fewest && length <= most)
                expected.insert(names.begin(), names.end());
        }
        const NameIndex index(recipe, fewest, most);
        ASSERT_TRUE(index.Numbered());
        ASSERT_EQ(index.Size(), expected.size()) << fewest << ".." << most;
        std::set<std::string> spelt;
        NameLines lines;
        for (NameIndex::Number number = 0; number < index.Size(); ++number) {
            index.Spell(number, lines);
            EXPECT_TRUE(expected.contains(std::string(lines.name.View()))) << lines.name.View();
            spelt.emplace(lines.name.View());
        }
        EXPECT_EQ(spelt.size(), expected.size());
    }
}

TEST(NameIndex, CountsBeyondSixtyFourBitsAndRefusesWhatItCannotHold) {
    // 10^30 names of thirty prefix words: more than 64 bits, exactly.
    const NameIndex thirty(NameRecipe{.counts = {30, 0, 0, 0, 0}}, 0, SIZE_MAX);
    ASSERT_TRUE(thirty.Numbered());
    NameIndex::Number power = 1;
    for (int i = 0; i < 30; ++i)
        power *= WordLists::PrefixWords.size();
    EXPECT_TRUE(thirty.Size() == power);
    // The last number spells the last choice of every word.
    NameLines lines;
    thirty.Spell(power - 1, lines);
    std::string last;
    for (int i = 0; i < 30; ++i)
        last += WordLists::PrefixWords.back();
    last[0] = CapitalLetter(last[0]);
    EXPECT_EQ(lines.name.View(), last);

    // 10^100 names do not fit in 128 bits.
    EXPECT_FALSE(NameIndex(NameRecipe{.counts = {100, 0, 0, 0, 0}}, 0, SIZE_MAX).Numbered());
}
