#include <gtest/gtest.h>

#include "platform/foundation/Utf8.hpp"

namespace {

constexpr const char* kReplacement = "\xEF\xBF\xBD";

std::string replaced(int count) {
    std::string out;
    for (int i = 0; i < count; ++i)
        out += kReplacement;
    return out;
}

} // namespace

// Each ill-formed part is one replacement character, as the Unicode standard advises; the rest
// stays as it was.
TEST(Utf8, TextFromOutsideBecomesWellFormedWithoutNul) {
    struct Case {
        std::string text, expected;
    };
    const std::vector<Case> cases = {
        {"Total 12,50 € and ¥3", "Total 12,50 € and ¥3"},
        {"\xff 12 USD", replaced(1) + " 12 USD"},
        {"overlong \xC0\xAF", "overlong " + replaced(2)},
        {"surrogate \xED\xA0\x80", "surrogate " + replaced(3)},
        {"past U+10FFFF \xF4\x90\x80\x80", "past U+10FFFF " + replaced(4)},
        {"cut short \xE2\x82", "cut short " + replaced(1)},
        {std::string("a\0b", 3), "a" + replaced(1) + "b"},
    };
    for (const auto& c : cases) {
        const std::string out = foundation::textFromOutside(c.text);
        EXPECT_EQ(out, c.expected) << c.text;
        EXPECT_TRUE(foundation::isValidUtf8(out)) << c.text;
        EXPECT_EQ(foundation::isValidUtf8(c.text),
                  c.text == c.expected || c.text.find('\0') != std::string::npos)
            << c.text;
    }
    // Text of the system's own keeps a NUL it holds: only outside text loses it.
    EXPECT_EQ(foundation::validUtf8(std::string("a\0b", 3)), std::string("a\0b", 3));
}
