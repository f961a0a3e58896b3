/*
 * Checks which printf-style specifiers are accepted for a single double, and how a number is
 * formatted with them. A specifier is first looked up in the shared string table, and one that is
 * not accepted gives way to one decimal.
 */
#include <gtest/gtest.h>

#include "platform/declarative/TextFormat.hpp"
#include "platform/foundation/StringTable.hpp"

using namespace declarative;

TEST(TextFormat, AcceptsOneFloatingConversionOnly) {
    struct Case {
        const char* specifier;
        bool accepted;
    };
    // Flags, width, precision, the l modifier and a literal %% may surround the one conversion. A
    // star is refused because printf would take the width from a further argument, and so is a
    // width of a million.
    for (const auto& c : std::vector<Case>{{"%.1f", true},
                                           {"%.2f%%", true},
                                           {"rate %+08.3e", true},
                                           {"%g", true},
                                           {"%.2lf", true},
                                           {"", false},
                                           {"no conversion", false},
                                           {"%d", false},
                                           {"%@", false},
                                           {"%s", false},
                                           {"%.1f %.1f", false},
                                           {"%n", false},
                                           {"%*.1f", false},
                                           {"%1000000f", false},
                                           {"%.1", false},
                                           {"50%", false}})
        EXPECT_EQ(isNumberSpecifier(c.specifier), c.accepted) << c.specifier;
}

TEST(TextFormat, FormatsAfterTheStringTableAndFallsBack) {
    EXPECT_EQ(formatNumber("%.2f", 3.14159), "3.14");
    EXPECT_EQ(formatNumber("%.0f%%", 42.4), "42%");
    EXPECT_EQ(formatNumber("%d", 3.14159), "3.1");
    EXPECT_EQ(formatNumber("%s", 2), "2.0");

    foundation::StringTable::shared().set("%.3f", "%.1f €");
    // 2.25 is exact in binary, so the tie rounds to the even digit: 2.2, not 2.3.
    EXPECT_EQ(formatNumber("%.3f", 2.25), "2.2 €");
    foundation::StringTable::shared().set("%.3f", "%s");
    // The fallback is one decimal, not the specifier looked up, which would give 2.250.
    EXPECT_EQ(formatNumber("%.3f", 2.25), "2.2");
    // The table is shared by the whole process, so entries left here would reach other tests.
    foundation::StringTable::shared().clear();
}
