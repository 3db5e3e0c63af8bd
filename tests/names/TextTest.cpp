#include "Text.h"

#include <gtest/gtest.h>

#include <string>

using namespace Names;

// The run before the first byte a writer changes, against a plain search,
// with that byte at every place of texts of every length up to 40 (so in a
// whole block, in the overlapping last block and in the bytes after them),
// and bytes above 0x7F, which are never below a bound.
TEST(TextTest, PlainRunStopsAtTheFirstByteToChange) {
    const auto expected = [](const std::string& text) {
        const std::size_t at = text.find_first_of(std::string("\"\\\0\x01\x1F", 5));
        return at == std::string::npos ? text.size() : at;
    };
    for (std::size_t size = 0; size <= 40; ++size) {
        const std::string plain(size, '\xC3');
        EXPECT_EQ((PlainRun<0x20, '"', '\\'>(plain)), size);
        for (std::size_t at = 0; at < size; ++at) {
            for (const char stop : {'"', '\\', '\0', '\x01', '\x1F'}) {
                std::string text = plain;
                for (std::size_t i = 0; i < size; i += 3)
                    text[i] = static_cast<char>('a' + i % 26);
                text[at] = stop;
                if (at + 5 < size)
                    text[at + 5] = '"'; // a later stop changes nothing
                EXPECT_EQ((PlainRun<0x20, '"', '\\'>(text)), expected(text)) << size << " " << at;
            }
        }
    }
    EXPECT_EQ((PlainRun<0, '"', ',', '\r', '\n'>("Bains de Pieds, la montagne")), 14u);
    EXPECT_EQ((PlainRun<0, '"', ',', '\r', '\n'>(std::string(37, '\x1F'))), 37u);
}
