/*
 * Fixes the value semantics, JSON form, flag pictures and country lists of KTCurrency, and the
 * strict decoding of KTCurrencyDetail. The tests start from a fully filled record and change one
 * thing at a time, so a failed expectation points at the field that caused it. Records go out
 * through encode() or toJSON() and come back through the matching reader, and damaged JSON must
 * come back as a failure result. The country names depend on the locale that is pinned while they
 * are read.
 */
#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "packages/rates/KTCurrency.hpp"
#include "packages/rates/KTCurrencyDetail.hpp"
#include "packages/rates/KTCurrencyManager.hpp"
#include "platform/testing/Testing.hpp"

namespace {

// Fills the flag name and the symbol name too, so a test about an absent or empty one has to clear
// it itself.
KTCurrency currency(std::string code, std::string name = "Name") {
    KTCurrency c;
    c.code = std::move(code);
    c.name = std::move(name);
    c.symbol = "$";
    c.sfSymbolName = "dollarsign";
    c.countryCodes = {"US", "EC"};
    c.flagImageName = "US";
    return c;
}

} // namespace

TEST(KTCurrency, EqualityHashAndOrderingAreSeparate) {
    const auto a = currency("EUR", "Euro");
    const auto b = currency("EUR", "Other euro");
    // The two records differ only in name. Equality sees that, but ordering looks on them as
    // equivalent, so a container sorted by < would keep just one of them.
    EXPECT_NE(a, b);
    EXPECT_FALSE(a < b);
    EXPECT_FALSE(b < a);
    EXPECT_TRUE(a <= b && a >= b);
    EXPECT_LT(currency("AUD"), currency("EUR"));
    EXPECT_GT(currency("usd"), currency("USD")); // plain byte order

    auto c = a;
    // Two calls on the same object give different ids, so an id can serve neither as a lookup key
    // nor as part of equality.
    EXPECT_NE(a.id(), a.id());
    EXPECT_EQ(a, c);
    EXPECT_EQ(std::hash<KTCurrency>{}(a), std::hash<KTCurrency>{}(c));
    c.flagImageName.reset();
    EXPECT_NE(a, c);
    c = a;
    // Country codes compare as an ordered list: the same two codes swapped make the records
    // unequal.
    c.countryCodes = {"EC", "US"};
    EXPECT_NE(a, c);

    // Three records go in and two stay: the second a is a duplicate, while b survives because
    // equality looks at the name.
    const std::unordered_set<KTCurrency> set = {a, b, a};
    EXPECT_EQ(set.size(), 2u);
}

TEST(KTCurrency, JSONFormRequiresFiveKeys) {
    const auto full = currency("USD");
    const auto decoded = KTCurrency::fromJSON(nlohmann::json::parse(full.encode()));
    ASSERT_TRUE(decoded.isSuccess());
    EXPECT_EQ(decoded.value(), full);
    EXPECT_EQ(full.encode().find("\"code\""), 1u); // keys in field order

    auto noFlag = full;
    // Writing leaves an absent flag out altogether, but reading takes an explicit null as absent
    // too.
    noFlag.flagImageName.reset();
    EXPECT_EQ(noFlag.toJSON().count("flagImageName"), 0u);
    auto json = full.toJSON();
    json["flagImageName"] = nullptr;
    EXPECT_EQ(KTCurrency::fromJSON(json).value(), noFlag);

    // A key is first removed, then put back as 7, which is the wrong type for the four strings and
    // for the list alike.
    for (const char* key : {"code", "name", "symbol", "sfSymbolName", "countryCodes"}) {
        auto broken = full.toJSON();
        broken.erase(key);
        EXPECT_TRUE(KTCurrency::fromJSON(broken).isFailure()) << key;
        broken[key] = 7;
        EXPECT_TRUE(KTCurrency::fromJSON(broken).isFailure()) << key;
    }
    auto badList = full.toJSON();
    // One bad element fails the whole record; the good "US" beside it is not kept on its own.
    badList["countryCodes"] = {"US", 1};
    EXPECT_TRUE(KTCurrency::fromJSON(badList).isFailure());
}

TEST(KTCurrency, FlagPictures) {
    const auto placeholder = KTCurrencyManager::placeholderCurrency();
    // The placeholder gives the same symbol whichever preference is passed.
    for (bool prefer : {false, true}) {
        const auto image = placeholder.FlagViewImage(prefer);
        EXPECT_EQ(image.kind(), declarative::Image::Kind::systemSymbol);
        EXPECT_EQ(image.name(), "questionmark.diamond");
        EXPECT_EQ(image.interpolation(), declarative::Interpolation::automatic);
    }
    ASSERT_TRUE(placeholder.FlagUIImage());
    EXPECT_EQ(placeholder.FlagUIImage()->symbolName(), "questionmark.diamond");

    auto dollar = currency("USD");
    dollar.flagImageName = "us"; // stored in lower case, looked up upper-cased
    const auto flag = dollar.FlagUIImage();
    ASSERT_TRUE(flag);
    EXPECT_FALSE(flag->isSymbol());
    EXPECT_EQ(flag->name(), "US");
    EXPECT_GT(flag->width(), 0);

    // The symbol picture's name is the stored one with ".circle" appended: "dollarsign" becomes
    // "dollarsign.circle".
    const auto symbol = dollar.FlagViewImage(true);
    EXPECT_EQ(symbol.kind(), declarative::Image::Kind::systemSymbol);
    EXPECT_EQ(symbol.name(), "dollarsign.circle");
    const auto picture = dollar.FlagViewImage(false);
    EXPECT_EQ(picture.kind(), declarative::Image::Kind::bitmap);
    EXPECT_EQ(picture.interpolation(), declarative::Interpolation::none);

    // With an empty symbol name there is nothing to prefer, so even a request for the symbol ends
    // at the flag bitmap.
    dollar.sfSymbolName.clear();
    EXPECT_EQ(dollar.FlagViewImage(true).kind(), declarative::Image::Kind::bitmap);

    // A flag without a picture gives no FlagUIImage, yet FlagViewImage still returns an asset
    // reference under the upper-cased name, which then resolves to nothing.
    dollar.flagImageName = "nowhere";
    EXPECT_FALSE(dollar.FlagUIImage());
    const auto missing = dollar.FlagViewImage(false);
    EXPECT_EQ(missing.kind(), declarative::Image::Kind::asset);
    EXPECT_EQ(missing.name(), "NOWHERE");
    EXPECT_EQ(missing.interpolation(), declarative::Interpolation::none);
    EXPECT_FALSE(missing.resolve());
}

TEST(KTCurrency, CountryListByLanguage) {
    auto franc = currency("CHF");
    // "Q9" has no country name, so it drops out of the lists below instead of appearing as a raw
    // code.
    franc.countryCodes = {"CH", "LI", "Q9"};
    {
        varnel_testing::PinnedLocale english("en_GB");
        EXPECT_EQ(franc.countryList(), (std::vector<std::string>{"Switzerland", "Liechtenstein"}));
    }
    {
        varnel_testing::PinnedLocale german("de_DE");
        // Outside English the local names come first and the English ones follow. Nothing removes
        // duplicates, so Liechtenstein, spelled alike in both languages, appears twice.
        EXPECT_EQ(franc.countryList(),
                  (std::vector<std::string>{"Schweiz", "Liechtenstein", "Switzerland", "Liechtenstein"}));
    }
}

TEST(KTCurrencyDetail, DecodesStrictly) {
    KTCurrencyDetail detail;
    detail.name = "US Dollar";
    detail.symbols = {"US$", "$", {"US$", "$", "USD"}};
    detail.countries = {"US", "EC"};
    detail.subunit = {{"cent", "¢", "1/100"}};
    detail.banknotes = {{"$1", "$5"}, {"$2"}};
    detail.coins = {{"1¢"}, {"$1"}};
    const auto decoded = KTCurrencyDetail::decode(detail.encode());
    ASSERT_TRUE(decoded.isSuccess()) << decoded.error().description;
    EXPECT_EQ(decoded.value(), detail);
    EXPECT_EQ(std::hash<KTCurrencyDetail>{}(decoded.value()), std::hash<KTCurrencyDetail>{}(detail));

    const auto json = detail.toJSON();
    // A null here means "remove the key at this pointer", and another value means "overwrite it".
    // The subunit entry is a bare object where a list is needed, and "/crypto" is tried both
    // missing and as text.
    const std::vector<std::pair<const char*, nlohmann::json>> breaks = {
        {"/crypto", nullptr},
        {"/subunit", nlohmann::json{{"name", "cent"}, {"symbol", "c"}, {"unit", "1/100"}}},
        {"/symbols/pref", 1},
        {"/symbols/variation", "$"},
        {"/banknotes/rare", nullptr},
        {"/coins", nlohmann::json::array()},
        {"/countries", {"US", 2}},
        {"/crypto", "false"},
    };
    for (const auto& [pointer, value] : breaks) {
        auto broken = json;
        if (value.is_null()) {
            // Erasing needs the parent and the last token: "/banknotes/rare" splits into
            // "/banknotes" and "rare", while the parent of "/crypto" is the root.
            broken[nlohmann::json::json_pointer(pointer).parent_pointer()].erase(
                nlohmann::json::json_pointer(pointer).back());
        } else {
            broken[nlohmann::json::json_pointer(pointer)] = value;
        }
        EXPECT_TRUE(KTCurrencyDetail::fromJSON(broken).isFailure()) << pointer;
    }
    auto subunitMissingKey = json;
    subunitMissingKey["subunit"][0].erase("unit");
    EXPECT_TRUE(KTCurrencyDetail::fromJSON(subunitMissingKey).isFailure());
    // Strictness covers the known keys only, so an additional key does not fail the decoding.
    auto extra = json;
    extra["unknown"] = 1;
    EXPECT_TRUE(KTCurrencyDetail::fromJSON(extra).isSuccess());
}
