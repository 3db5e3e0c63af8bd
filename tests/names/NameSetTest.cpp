#include "NameSet.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace Names;

// The set against std::set, for names that share prefixes, lengths and
// hash checks by the thousand, through its growth past what was reserved
// and through blocks filled to their end (names of up to 300 bytes, 6 MB in all).
TEST(NameSetTest, KeepsEachNameOnceAsAStdSetDoes) {
    for (const std::uint64_t reserved : {0u, 10u, 100'000u}) {
        NameSet set;
        set.Reserve(reserved);
        std::set<std::string> expected;
        for (int i = 0; i < 60'000; ++i) {
            const int key = (i * 7919) % 40'000; // every key comes back once or twice
            const std::string name =
                std::string(static_cast<std::size_t>(key % 300), 'a') + std::to_string(key);
            EXPECT_EQ(set.Insert(name), expected.insert(name).second) << reserved << " " << i;
        }
        EXPECT_EQ(set.Size(), expected.size());
        for (const std::string& name : expected)
            EXPECT_FALSE(set.Insert(name));
    }
}

TEST(NameSetTest, TellsTheEmptyNameFromNoName) {
    NameSet set;
    EXPECT_TRUE(set.Insert(""));
    EXPECT_FALSE(set.Insert(""));
    EXPECT_TRUE(set.Insert("a"));
    EXPECT_EQ(set.Size(), 2u);
}
