#include "Messages.h"
#include "Exception.h"
#include "ReadCount.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using namespace Form;

namespace {

// The text of the box for whatever `fail` throws, read as a window's one
// catch-all reads it.
template <typename Failure> std::string BoxTextFor(Failure fail) {
    try {
        fail();
    } catch (...) {
        return BoxTexts::CurrentErrorText();
    }
    return "<nothing thrown>";
}

TEST(CurrentErrorText, IsTheErrorBoxTextOfWhatWasThrown) {
    EXPECT_EQ(BoxTextFor([] { ReadCount(""); }), "'' is not a valid integer value.");
    EXPECT_EQ(BoxTextFor([] { throw Exception("Hopla !"); }), "Hopla !");
    // A long typed text loses its middle.
    const std::string shortened = BoxTextFor([] { ReadCount(std::string(200, '7') + "x"); });
    EXPECT_LT(shortened.size(), 150u);
    EXPECT_NE(shortened.find("7\u2026"
                             "7"),
              std::string::npos);
    EXPECT_TRUE(shortened.ends_with("7x' is not a valid integer value."));
    // Anything else is a failure with no message.
    EXPECT_EQ(BoxTextFor([] { throw std::runtime_error("inner words"); }), "");
    EXPECT_EQ(BoxTextFor([] { throw 7; }), "");
}

} // namespace
