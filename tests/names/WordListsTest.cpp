#include "WordLists.h"
#include "Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>

using namespace Names;

namespace {

using namespace WordLists;

// The pairs the design calls out by index; the sizes follow the lists, and
// each rendering list matches its own list in size at compile time.
TEST(WordLists, PairingByIndex) {
    EXPECT_EQ(PrefixTranslations[7], "au dessus");
    EXPECT_EQ(PrefixTranslations[8], "au dessus");
    EXPECT_EQ(SuffixWords[5], "sheim");
    EXPECT_EQ(SuffixTranslations[5], "le hameau");
    EXPECT_EQ(FourtzWords[2], "arschloch");
    EXPECT_EQ(FourtzTranslations[2], "le trou-du-cul");
    // Two spellings of the same word, each in its own list.
    EXPECT_EQ(SuffixTranslations[6], "la fôret");
    EXPECT_EQ(ComplementNouns[2], "Forêt");
}

TEST(WordLists, DialectWordsAreLowerCaseAsciiAndNounsCapitalised) {
    const auto lowerAscii = [](std::string_view word) {
        return !word.empty() &&
               std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    };
    using Words = std::span<const std::string_view>;
    for (const Words words : {Words(PrefixWords), Words(RiverWords), Words(PlaceWords),
                              Words(SuffixWords), Words(FourtzWords)}) {
        for (const auto word : words)
            EXPECT_TRUE(lowerAscii(word)) << word;
    }
    for (const auto noun : ComplementNouns)
        EXPECT_TRUE(noun.front() >= 'A' && noun.front() <= 'Z') << noun;
}

TEST(Text, CharacterCountCountsUtf8Characters) {
    EXPECT_EQ(CharacterCount(""), 0u);
    EXPECT_EQ(CharacterCount("Forêt"), 5u);
    EXPECT_EQ(CharacterCount(PrefixTranslations[0]), 13u); // "à l'intérieur"
    EXPECT_EQ(CharacterCount(FourtzTranslations[3]), 20u); // "le trou-à-moustiques"
}

} // namespace
