/*
 * Checks that arguments are put into a format as plain text and that words are capitalised by the
 * rules of a locale.
 */
#include <utility>

#include <gtest/gtest.h>

#include "platform/foundation/StringFormat.hpp"

namespace {

TEST(StringFormat, ArgumentsAreSubstitutedNeverInterpreted) {
    using foundation::formatString;
    EXPECT_EQ(formatString("Paste error - %@", {"Clipboard empty."}), "Paste error - Clipboard empty.");
    EXPECT_EQ(formatString("Including %@ transaction charges of %@", {"2.5%", "2.25"}),
              "Including 2.5% transaction charges of 2.25");
    // The argument's own percent signs are copied untouched, and the format's %% becomes a single
    // %.
    EXPECT_EQ(formatString("%@%%", {"%@ %s %n"}), "%@ %s %n%");
    // A placeholder with no argument left becomes empty text.
    EXPECT_EQ(formatString("%@ and %@", {"one"}), "one and ");
    EXPECT_EQ(formatString("100%", {}), "100%");
}

TEST(StringFormat, CapitalisesEveryWordByTheLocale) {
    EXPECT_EQ(foundation::localizedCapitalized("nothing to undo", foundation::Locale("en_US")),
              "Nothing To Undo");
    // Capitals a word already has must stay: CFP and CFA do not turn into Cfp and Cfa.
    for (const auto& [name, shown] : {std::pair{"US Dollar", "US Dollar"},
                                      {"CFP franc", "CFP Franc"},
                                      {"Central African CFA franc", "Central African CFA Franc"}})
        EXPECT_EQ(foundation::localizedCapitalized(name, foundation::Locale("en_US")), shown);
    // Turkish pairs the dotted i with a dotted capital, U+0130, where English would give a plain
    // I.
    EXPECT_EQ(foundation::localizedCapitalized("istanbul", foundation::Locale("tr_TR")), "\u0130stanbul");
}

} // namespace
