/*
 * Checks the texts and digit limits that FormatterManager gives amounts, its relative day titles,
 * and the raw values, hashing and JSON form of KTCurrencyDecimal. Most amount tests pin a locale,
 * build a formatter through the code under test, and compare its text with one that expected()
 * makes independently with ICU for digits chosen by hand. A few literal English texts anchor this,
 * so that a mistake common to both sides would still show. The locale has to be pinned before a
 * formatter or title is requested, because the results depend on it.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unicode/dcfmtsym.h>
#include <unicode/numberformatter.h>
#include <unicode/reldatefmt.h>

#include "app/preferences/FormatterManager.hpp"
#include "packages/rates/KTCurrencyManager.hpp"
#include "platform/testing/Testing.hpp"

namespace un = icu::number;

namespace {

// toUTF8String appends to its target, so the string has to start empty.
std::string utf8(const icu::UnicodeString& s) {
    std::string out;
    s.toUTF8String(out);
    return out;
}

// Expected texts come from ICU's number formatter (not the legacy format the code uses), told
// the digits each case should get.
struct Digits {
    // Tells how min and max are read: as counts of significant digits when true, as counts of
    // fraction digits when false.
    bool significant = false;
    int min = 0;
    int max = 0;
};
// Minimum and maximum are equal, so short numbers are padded: 9 with sig(3) reads 9.00.
Digits sig(int n) {
    return {true, n, n};
}
// A minimum of 0 drops trailing zeros: 12.50 with frac(0, 2) reads 12.5.
Digits frac(int min, int max) {
    return {false, min, max};
}

// Builds the reference text. Without a sign the result is a plain number and the code is not used;
// an empty sign still formats as currency, but with nothing where the symbol would stand. The
// precision is always given explicitly, so the currency's own number of decimals does not enter
// the expected text.
std::string expected(const std::string& locale, const std::string& code, double amount, Digits digits,
                     const std::optional<std::string>& sign) {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale loc(locale.c_str());
    // The two factories return different types, and the cast gives the conditional one common
    // type.
    un::Precision precision =
        digits.significant
            ? un::Precision::minMaxSignificantDigits(digits.min, digits.max)
            : static_cast<un::Precision>(un::Precision::minMaxFraction(digits.min, digits.max));
    un::LocalizedNumberFormatter f =
        un::NumberFormatter::withLocale(loc).precision(precision).roundingMode(UNUM_ROUND_HALFEVEN);
    if (sign) {
        // Starting from the locale's own symbols keeps its separators and minus sign; only the
        // currency sign is replaced.
        icu::DecimalFormatSymbols symbols(loc, status);
        symbols.setSymbol(icu::DecimalFormatSymbols::kCurrencySymbol, icu::UnicodeString::fromUTF8(*sign));
        icu::UnicodeString iso = icu::UnicodeString::fromUTF8(code);
        f = f.unit(icu::CurrencyUnit(iso.getTerminatedBuffer(), status)).symbols(symbols);
    }
    std::string out = utf8(f.formatDouble(amount, status).toString(status));
    // ICU calls do nothing once the status holds an error, so one check at the end covers the
    // steps that share this status.
    EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    return out;
}

// Reads the sign from the currency catalog, so the expectations follow the catalog instead of
// repeating its symbols.
std::string symbolOf(const std::string& code) {
    return KTCurrencyManager::shared().getCurrencyObject(code).symbol;
}

// One row of the rule table: the first four fields go into currencyFormatter, and digits is what
// the resulting text must show.
struct Case {
    double amount;
    bool smartRounding;
    bool roundToInteger;
    KTCurrencyDecimal mode;
    Digits digits;
};

} // namespace

TEST(FormatterManager, CurrencyDigitRulesInTwoLocales) {
    using M = KTCurrencyDecimal;
    // The size of the amount decides first. Up to 9, zero and negatives included, three
    // significant digits apply whatever the flags or mode: 0.012345 under mode two still gets
    // sig(3). Above 9, smart rounding allows two decimals up to 99 and none beyond, so 99 has
    // frac(0, 2) and 99.01 has frac(0, 0), and it overrides the mode, as 250.75 with mode four
    // shows. Without smart rounding, rounding to integer beats the mode, and otherwise the mode
    // gives the maximum number of decimals.
    const std::vector<Case> cases = {
        {9, true, false, M::auto_, sig(3)},
        {9.01, true, false, M::auto_, frac(0, 2)},
        {12.50, true, false, M::auto_, frac(0, 2)},
        {99, true, false, M::auto_, frac(0, 2)},
        {99.01, true, false, M::auto_, frac(0, 0)},
        {99.5, true, false, M::auto_, frac(0, 0)},
        {100.5, true, false, M::auto_, frac(0, 0)},
        {101.5, true, false, M::auto_, frac(0, 0)},
        {-1234.5, true, false, M::auto_, sig(3)},
        {-1234.5, false, true, M::four, sig(3)},
        {0, true, false, M::auto_, sig(3)},
        {0.012345, false, false, M::two, sig(3)},
        {12.5, false, false, M::zero, frac(0, 0)},
        {13.5, false, false, M::zero, frac(0, 0)},
        {1234.56789, false, false, M::three, frac(0, 3)},
        {12.5, false, false, M::four, frac(0, 4)},
        {1234.56789, false, false, M::one, frac(0, 1)},
        {12.5, false, true, M::two, frac(0, 0)},
        {250.75, false, false, M::auto_, frac(0, 2)},
        {250.75, true, false, M::four, frac(0, 0)},
    };
    for (const std::string locale : {"en_US", "de_DE"}) {
        // Pinned inside the loop, so each locale is restored before the next one is set and
        // formatters are built under the right one.
        varnel_testing::PinnedLocale pinned(locale);
        for (const auto& c : cases) {
            for (const std::string code : {"USD", "EUR"}) {
                auto f = FormatterManager::currencyFormatter(c.amount, code, false, c.roundToInteger, c.mode,
                                                             false, c.smartRounding);
                EXPECT_EQ(f->string(c.amount),
                          expected(locale, code, c.amount, c.digits, " " + symbolOf(code) + " "))
                    << locale << " " << code << " " << c.amount << " mode " << rawValue(c.mode);
            }
        }
    }
}

TEST(FormatterManager, LiteralEnglishTexts) {
    varnel_testing::PinnedLocale pinned("en_US");
    // The amount is passed twice on purpose: once to choose the digit rule and once to be
    // formatted by it.
    auto text = [](double amount, bool smart = true) {
        return FormatterManager::currencyFormatter(amount, "USD", false, false, KTCurrencyDecimal::auto_,
                                                   false, smart)
            ->string(amount)
            .value_or("none");
    };
    EXPECT_EQ(text(9), " $ 9.00");
    EXPECT_EQ(text(9.01), " $ 9.01");
    EXPECT_EQ(text(12.50), " $ 12.5");
    // Ties go to the even neighbour: 99.5 and 100.5 both become 100, while 101.5 becomes 102.
    EXPECT_EQ(text(99.5), " $ 100");
    EXPECT_EQ(text(100.5), " $ 100");
    EXPECT_EQ(text(101.5), " $ 102");
    // Three significant digits turn 1234.5 into 1,230. The minus comes before the whole sign,
    // including its leading blank.
    EXPECT_EQ(text(-1234.5), "- $ 1,230");
    EXPECT_EQ(text(1234.5, false), " $ 1,234.5");
}

TEST(FormatterManager, SignChoices) {
    varnel_testing::PinnedLocale pinned("en_US");
    // Leaving out the symbol wins over the bare form. With a symbol, bare only decides whether a
    // blank is put on each side of it.
    auto sign = [](bool noSymbol, bool bare) {
        return FormatterManager::currencyFormatter(50, "GBP", noSymbol, false, KTCurrencyDecimal::auto_, bare,
                                                   true)
            ->currencySymbol();
    };
    // An empty catalog symbol would make the bare form look the same as no symbol, and the
    // comparisons below would prove nothing.
    ASSERT_FALSE(symbolOf("GBP").empty());
    EXPECT_EQ(sign(false, false), " " + symbolOf("GBP") + " ");
    EXPECT_EQ(sign(false, true), symbolOf("GBP"));
    EXPECT_EQ(sign(true, false), "");
    EXPECT_EQ(sign(true, true), "");
    auto f =
        FormatterManager::currencyFormatter(50, "GBP", false, false, KTCurrencyDecimal::auto_, true, true);
    EXPECT_EQ(f->currencyCode(), "GBP");
    EXPECT_EQ(f->string(50), expected("en_US", "GBP", 50, frac(0, 2), symbolOf("GBP")));
    // A code outside the catalog gets the placeholder's empty sign, blanks kept.
    auto unknown =
        FormatterManager::currencyFormatter(50, "ZZZ", false, false, KTCurrencyDecimal::auto_, false, true);
    EXPECT_EQ(unknown->currencySymbol(), "  ");
}

TEST(FormatterManager, CurrenciesKeepTheirOwnDecimalsInAuto) {
    for (const std::string locale : {"en_US", "de_DE"}) {
        varnel_testing::PinnedLocale pinned(locale);
        // Smart rounding is off and the mode is auto, which gives two decimals for USD; yen has
        // none of its own, so 1234.56 is rounded to a whole number.
        auto jpy = FormatterManager::currencyFormatter(1234.56, "JPY", false, false, KTCurrencyDecimal::auto_,
                                                       false, false);
        EXPECT_EQ(jpy->maximumFractionDigits(), 0);
        EXPECT_EQ(jpy->string(1234.56),
                  expected(locale, "JPY", 1234.56, frac(0, 0), " " + symbolOf("JPY") + " "));
        // Smart rounding in the band above 9 allows the currency's own decimals, which are three
        // for BHD, not a fixed two.
        auto bhd = FormatterManager::currencyFormatter(12.34567, "BHD", false, false,
                                                       KTCurrencyDecimal::auto_, false, true);
        EXPECT_EQ(bhd->maximumFractionDigits(), 3);
        EXPECT_EQ(bhd->string(12.34567),
                  expected(locale, "BHD", 12.34567, frac(0, 3), " " + symbolOf("BHD") + " "));
        // The limits were fixed when the formatter was built for 12.34567. Formatting another
        // amount does not choose a rule again, and 12.5 is not padded because the minimum is 0.
        EXPECT_EQ(bhd->string(12.5), expected(locale, "BHD", 12.5, frac(0, 3), " " + symbolOf("BHD") + " "));
    }
}

// A missing amount still yields a usable formatter, fixed at four decimals, so 1.5 shows as
// 1.5000. formattedAmount has nothing to format and returns no text in every mode, with or without
// smart rounding.
TEST(FormatterManager, AbsentAmount) {
    varnel_testing::PinnedLocale pinned("en_US");
    auto f = FormatterManager::currencyFormatter(std::nullopt, "USD", false, false, KTCurrencyDecimal::auto_,
                                                 false, true);
    EXPECT_EQ(f->minimumFractionDigits(), 4);
    EXPECT_EQ(f->string(1.5), expected("en_US", "USD", 1.5, frac(4, 4), " $ "));
    for (auto mode : currency_decimal::allCases()) {
        for (bool smart : {false, true}) {
            EXPECT_EQ(FormatterManager::formattedAmount(std::nullopt, "USD", true, false, mode, false, smart),
                      std::nullopt);
        }
    }
}

TEST(FormatterManager, FormattedAmountPlainNumbersWithSmartRounding) {
    for (const std::string locale : {"en_US", "de_DE"}) {
        varnel_testing::PinnedLocale pinned(locale);
        // Asks for a sign and for rounding to integer, yet with smart rounding and a mode other
        // than auto neither has an effect: 1234.567 under two keeps two decimals and shows no
        // sign.
        auto plain = [](double amount, KTCurrencyDecimal mode) {
            return FormatterManager::formattedAmount(amount, "USD", false, true, mode, true, true);
        };
        EXPECT_EQ(plain(1234.567, KTCurrencyDecimal::two),
                  expected(locale, "", 1234.567, frac(0, 2), std::nullopt));
        // For zero and negative amounts the mode's number counts significant digits instead of
        // decimals: -5.4321 under two keeps -5.4, and 0 under three asks for three digits.
        EXPECT_EQ(plain(-5.4321, KTCurrencyDecimal::two),
                  expected(locale, "", -5.4321, sig(2), std::nullopt));
        EXPECT_EQ(plain(12.5, KTCurrencyDecimal::zero), expected(locale, "", 12.5, frac(0, 0), std::nullopt));
        EXPECT_EQ(plain(0.98765, KTCurrencyDecimal::four),
                  expected(locale, "", 0.98765, frac(0, 4), std::nullopt));
        EXPECT_EQ(plain(0, KTCurrencyDecimal::three), expected(locale, "", 0, sig(3), std::nullopt));
        // No decimals for zero and negative amounts: whole numbers rounded half-even, sign kept.
        EXPECT_EQ(plain(0, KTCurrencyDecimal::zero), "0");
        // A tie goes to the even neighbour here too, so -7.5 gives -8 but -6.5 gives -6.
        EXPECT_EQ(plain(-7.5, KTCurrencyDecimal::zero), "-8");
        EXPECT_EQ(plain(-6.5, KTCurrencyDecimal::zero), "-6");
        // An amount that rounds to zero comes out without a minus sign.
        EXPECT_EQ(plain(-0.4, KTCurrencyDecimal::zero), "0");
        EXPECT_EQ(plain(-1234.5, KTCurrencyDecimal::zero),
                  expected(locale, "", -1234.5, frac(0, 0), std::nullopt));
    }
    varnel_testing::PinnedLocale pinned("en_US");
    EXPECT_EQ(
        FormatterManager::formattedAmount(1234.567, "USD", true, false, KTCurrencyDecimal::two, false, true),
        "1,234.57");
}

TEST(FormatterManager, FormattedAmountTakesTheCurrencyRouteOtherwise) {
    // German separators show that this route follows the locale: 1234.567 reads 1.235 and 45.678
    // reads 45,68.
    varnel_testing::PinnedLocale pinned("de_DE");
    // auto, even with smart rounding: the currency formatter with an empty sign.
    EXPECT_EQ(FormatterManager::formattedAmount(1234.567, "USD", true, false, KTCurrencyDecimal::auto_, false,
                                                true),
              expected("de_DE", "USD", 1234.567, frac(0, 0), ""));
    EXPECT_EQ(
        FormatterManager::formattedAmount(45.678, "USD", true, false, KTCurrencyDecimal::auto_, false, true),
        expected("de_DE", "USD", 45.678, frac(0, 2), ""));
    // A mode without smart rounding: the currency route with the mode's digits.
    EXPECT_EQ(
        FormatterManager::formattedAmount(45.678, "USD", true, false, KTCurrencyDecimal::one, false, false),
        expected("de_DE", "USD", 45.678, frac(0, 1), ""));
    // Same amount and mode as above but with the symbol requested: the digits stay the same and
    // only the sign changes.
    EXPECT_EQ(
        FormatterManager::formattedAmount(45.678, "USD", false, false, KTCurrencyDecimal::one, false, false),
        expected("de_DE", "USD", 45.678, frac(0, 1), " $ "));
}

TEST(FormatterManager, RelativeDayTitlesAreCapitalised) {
    // Takes the locale's word for a day offset straight from ICU, where 0 is today and -1 is
    // yesterday.
    auto icuName = [](const std::string& locale, int days) {
        UErrorCode status = U_ZERO_ERROR;
        icu::RelativeDateTimeFormatter f(icu::Locale(locale.c_str()), status);
        icu::UnicodeString text;
        f.format(static_cast<double>(days), UDAT_REL_UNIT_DAY, text, status);
        return text;
    };
    for (const std::string locale : {"en_US", "de_DE", "fr_FR"}) {
        varnel_testing::PinnedLocale pinned(locale);
        for (int days : {0, -1}) {
            icu::UnicodeString name = icuName(locale, days);
            // Only the first character is changed, with the locale's own case rules; the rest of
            // the name has to stay as ICU gives it.
            icu::UnicodeString capital = name.tempSubString(0, 1);
            capital.toUpper(icu::Locale(locale.c_str()));
            std::string want = utf8(capital + name.tempSubString(1));
            EXPECT_EQ(FormatterManager::relativeDayTitle(days), want) << locale << " " << days;
        }
        EXPECT_EQ(FormatterManager::todayTitle(), FormatterManager::relativeDayTitle(0));
        EXPECT_EQ(FormatterManager::yesterdayTitle(), FormatterManager::relativeDayTitle(-1));
    }
    varnel_testing::PinnedLocale pinned("en_US");
    EXPECT_EQ(FormatterManager::todayTitle(), "Today");
    EXPECT_EQ(FormatterManager::yesterdayTitle(), "Yesterday");
}

// Walks the modes by index, so the order of allCases and decimalModeOptions is part of what is
// checked: Auto first, then 0 to 4. The hash has to equal that of the raw text.
TEST(KTCurrencyDecimal, RawValues) {
    const std::vector<std::string> raws = {"Auto", "0", "1", "2", "3", "4"};
    ASSERT_EQ(currency_decimal::allCases().size(), 6u);
    for (std::size_t i = 0; i < raws.size(); ++i) {
        KTCurrencyDecimal mode = currency_decimal::allCases()[i];
        EXPECT_EQ(rawValue(mode), raws[i]);
        EXPECT_EQ(currency_decimal::fromRawValue(raws[i]), mode);
        EXPECT_EQ(currency_decimal::decimalModeOptions()[i], mode);
        EXPECT_EQ(std::hash<KTCurrencyDecimal>{}(mode), std::hash<std::string>{}(raws[i]));
    }
    // Raw text has to match exactly; other case, added blanks or a number past 4 gives no mode.
    for (const char* bad : {"auto", " 1", "5", "", "AUTO", "1 "}) {
        EXPECT_EQ(currency_decimal::fromRawValue(bad), std::nullopt) << bad;
    }
    // Each call gives a different id, even for the same mode, so an id cannot serve to find or
    // compare modes.
    EXPECT_NE(currency_decimal::id(KTCurrencyDecimal::two), currency_decimal::id(KTCurrencyDecimal::two));
}

TEST(KTCurrencyDecimal, CodedAsItsRawValue) {
    nlohmann::json coded = std::vector<KTCurrencyDecimal>{KTCurrencyDecimal::auto_, KTCurrencyDecimal::three};
    EXPECT_EQ(coded.dump(), R"(["Auto","3"])");
    EXPECT_EQ(coded.get<std::vector<KTCurrencyDecimal>>(),
              (std::vector<KTCurrencyDecimal>{KTCurrencyDecimal::auto_, KTCurrencyDecimal::three}));
    // Unknown text and a value of another JSON type fail with the same exception. The number 2 is
    // refused although the text "2" is a valid raw value.
    EXPECT_THROW(nlohmann::json("auto").get<KTCurrencyDecimal>(), std::invalid_argument);
    EXPECT_THROW(nlohmann::json(2).get<KTCurrencyDecimal>(), std::invalid_argument);
}
