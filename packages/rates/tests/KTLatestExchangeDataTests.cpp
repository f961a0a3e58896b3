/*
 * Checks how a rate record derives exchange rates, converts amounts, and travels to and from JSON.
 * Rates and conversions are compared bit by bit, without a tolerance, because the order of the
 * floating-point operations is part of the expected result. The JSON tests cover both directions:
 * finite numbers survive a round trip exactly, non-finite ones make encode() throw, and malformed
 * text makes decode() return a failure. Absent optional fields stay absent on the way out.
 */
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "packages/rates/KTLatestExchangeData.hpp"

namespace {

// Sets only the base and the rates. Tests that need a timestamp or a download date add them
// afterwards.
KTLatestExchangeData record(std::map<std::string, double> rates) {
    KTLatestExchangeData data;
    data.base = "USD";
    data.rates = std::move(rates);
    return data;
}

// Same 64-bit value, or both without a value.
::testing::AssertionResult sameBits(std::optional<double> actual, std::optional<double> expected) {
    // Settles the cases where one side is empty, so the dereferences below happen only when both
    // hold a value.
    if (actual.has_value() != expected.has_value()) {
        return ::testing::AssertionFailure() << (actual ? "got a value, expected none" : "got no value");
    }
    // Comparing bits is stricter than ==: it tells 0.0 from -0.0 and catches a difference in the
    // last place.
    if (actual && std::bit_cast<std::uint64_t>(*actual) != std::bit_cast<std::uint64_t>(*expected)) {
        // Hexadecimal output shows the exact value, where rounded decimals could print two
        // different numbers alike.
        return ::testing::AssertionFailure()
               << "got " << std::hexfloat << *actual << ", expected " << *expected;
    }
    return ::testing::AssertionSuccess();
}

// An expected value of nullopt means that no rate can be derived, which is not the same as a rate
// of zero.
struct RateCase {
    const char* name;
    std::map<std::string, double> rates;
    const char* from;
    const char* to;
    std::optional<double> expected;
};

} // namespace

TEST(KTLatestExchangeData, ExchangeRateFollowsTheOrderedRules) {
    // XPF is held here at 110, so going through USD would give about 119.3317422 for EUR to XPF.
    // That is close to the peg of 119.33174 but not the same bits, so the table can tell which
    // rule was used.
    const std::map<std::string, double> usual = {
        {"EUR", 0.9218}, {"GBP", 0.7815}, {"JPY", 155.6}, {"XPF", 110.0}};
    // The rows follow the order of the rules: equal codes, the EUR/XPF peg, a USD leg, then the
    // cross pair. Equal codes and the peg need no map entry at all. With USD itself held at 2.0,
    // USD to EUR must stay 0.5; treating it as a cross pair would give (1 / 2.0) * 0.5 = 0.25. A
    // zero rate counts as present, so its reciprocal comes back as infinity and not as a missing
    // value.
    const std::vector<RateCase> cases = {
        {"same code, empty map", {}, "XYZ", "XYZ", 1.0},
        {"same code, held code", usual, "GBP", "GBP", 1.0},
        {"EUR to XPF is pegged", usual, "EUR", "XPF", 119.33174},
        {"EUR to XPF pegged with an empty map", {}, "EUR", "XPF", 119.33174},
        {"XPF to EUR is the peg's reciprocal", usual, "XPF", "EUR", 0.008380000157544002},
        {"XPF to EUR with an empty map", {}, "XPF", "EUR", 0.008380000157544002},
        {"USD leg out", usual, "USD", "EUR", 0.9218},
        {"USD leg in", usual, "EUR", "USD", 1.0 / 0.9218},
        {"cross pair: reciprocal first, then product", usual, "GBP", "EUR", (1.0 / 0.7815) * 0.9218},
        {"lower-case codes take no special step", usual, "usd", "EUR", std::nullopt},
        {"lower-case peg is no peg", {}, "eur", "xpf", std::nullopt},
        {"USD to a missing code", usual, "USD", "CHF", std::nullopt},
        {"missing code to USD", usual, "CHF", "USD", std::nullopt},
        {"cross pair with one missing", usual, "GBP", "CHF", std::nullopt},
        {"empty map", {}, "GBP", "JPY", std::nullopt},
        {"USD held in the map still uses the USD leg", {{"USD", 2.0}, {"EUR", 0.5}}, "USD", "EUR", 0.5},
        {"a zero rate gives an infinite rate", {{"ZZZ", 0.0}}, "ZZZ", "USD", INFINITY},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(sameBits(record(c.rates).getExchangeRate(c.from, c.to), c.expected));
    }
}

TEST(KTLatestExchangeData, CrossPairIsNotTheQuotient) {
    // The case above only proves something when the two forms differ in the last bit.
    ASSERT_NE(std::bit_cast<std::uint64_t>((1.0 / 0.7815) * 0.9218),
              std::bit_cast<std::uint64_t>(0.9218 / 0.7815));
    // Shows that the literal in the table above is exactly the reciprocal of the peg as a double.
    EXPECT_EQ(1.0 / 119.33174, 0.008380000157544002);
}

TEST(KTLatestExchangeData, ConvertMultipliesOnceOrGivesNothing) {
    const auto data = record({{"EUR", 0.9218}, {"GBP", 0.7815}});
    // A zero amount does not skip the rate lookup: a known pair gives 0.0, while USD to CHF below
    // gives nothing because CHF is not held.
    EXPECT_TRUE(sameBits(data.convert(0, "USD", "EUR"), 0.0));
    // The rate is completed first and then multiplied by the amount. Grouping the factors in
    // another way could change the last bit.
    EXPECT_TRUE(sameBits(data.convert(12.5, "GBP", "EUR"), ((1.0 / 0.7815) * 0.9218) * 12.5));
    EXPECT_TRUE(sameBits(data.convert(7, "EUR", "EUR"), 7.0));
    EXPECT_TRUE(sameBits(data.convert(0, "USD", "CHF"), std::nullopt));
}

TEST(KTLatestExchangeData, JSONRoundTripKeepsEveryBit) {
    KTLatestExchangeData data;
    data.timestamp = 1717200000.123456789;
    data.base = "USD";
    // The values strain number printing: 5e-324 is the smallest positive double,
    // 1.7976931348623157e308 the largest finite one, and 1.0 / 3.0 has no finite decimal form. The
    // 3.0 must come back as a double although it is whole.
    data.rates = {{"A", 0.1}, {"B", 1.0 / 3.0},          {"C", 5e-324},      {"D", 1.7976931348623157e308},
                  {"E", 0.0}, {"F", 123456789.12345679}, {"BTC", 0.0000161}, {"G", 3.0}};
    data.downloadedOn = foundation::Date{738892800.5};
    const auto decoded = KTLatestExchangeData::decode(data.encode());
    ASSERT_TRUE(decoded.isSuccess()) << decoded.error().description;
    EXPECT_EQ(decoded.value(), data);
    // Record equality compares by value, so the rates are checked again for identical bits.
    for (const auto& [code, rate] : data.rates) {
        EXPECT_TRUE(sameBits(decoded.value().rates.at(code), rate)) << code;
    }
}

TEST(KTLatestExchangeData, NumbersJSONCannotHoldFailTheEncoding) {
    // JSON has no infinity: writing one as null would leave a file no reader takes back.
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The bad number sits in one field at a time: a rate, the timestamp, then the download date.
    for (double bad : {inf, -inf, nan}) {
        auto rate = record({{"EUR", 0.9}, {"BTC", bad}});
        EXPECT_THROW(rate.encode(), std::invalid_argument);
        auto stamp = record({{"EUR", 0.9}});
        stamp.timestamp = bad;
        EXPECT_THROW(stamp.encode(), std::invalid_argument);
        // Cleared so that the next throw can come only from downloadedOn.
        stamp.timestamp.reset();
        stamp.downloadedOn = foundation::Date{bad};
        EXPECT_THROW(stamp.encode(), std::invalid_argument);
    }
    try {
        record({{"BTC", inf}}).encode();
    } catch (const std::invalid_argument& e) {
        // The message has to name the offending entry as "rates." plus its code, so that one bad
        // rate among many can be found.
        EXPECT_NE(std::string(e.what()).find("rates.BTC"), std::string::npos) << e.what();
    }
}

TEST(KTLatestExchangeData, ARecordOfAbsurdlyManyCodesIsNotRead) {
    nlohmann::json rates = nlohmann::json::object();
    // The <= is deliberate: it makes one entry more than the limit. With a limit of 3 the codes
    // would run from C0 to C3, which is four.
    for (std::size_t i = 0; i <= KTLatestExchangeData::maximumRateCount; ++i)
        rates["C" + std::to_string(i)] = 1;
    EXPECT_TRUE(
        KTLatestExchangeData::decode(nlohmann::json{{"base", "USD"}, {"rates", rates}}.dump()).isFailure());
    // Removing one entry leaves exactly the limit, which must still be accepted.
    rates.erase("C0");
    EXPECT_TRUE(
        KTLatestExchangeData::decode(nlohmann::json{{"base", "USD"}, {"rates", rates}}.dump()).isSuccess());
}

TEST(KTLatestExchangeData, OptionalKeysStayOut) {
    const auto decoded = KTLatestExchangeData::decode(R"({"base":"USD","rates":{"EUR":1},"other":[1,2]})");
    ASSERT_TRUE(decoded.isSuccess());
    EXPECT_FALSE(decoded.value().timestamp);
    EXPECT_FALSE(decoded.value().downloadedOn);
    EXPECT_EQ(decoded.value().rates.at("EUR"), 1.0);
    // Unset fields are left out rather than written as null, and the unknown key is not carried
    // through.
    const auto json = nlohmann::json::parse(decoded.value().encode());
    EXPECT_FALSE(json.contains("timestamp"));
    EXPECT_FALSE(json.contains("downloadedOn"));
    EXPECT_FALSE(json.contains("other"));

    // An explicit null for an optional field reads the same as a missing key.
    const auto nulls =
        KTLatestExchangeData::decode(R"({"timestamp":null,"base":"USD","rates":{},"downloadedOn":null})");
    ASSERT_TRUE(nulls.isSuccess());
    EXPECT_FALSE(nulls.value().timestamp);
    EXPECT_FALSE(nulls.value().downloadedOn);
}

TEST(KTLatestExchangeData, DownloadedOnIsSecondsSinceTwoThousandOne) {
    const auto decoded = KTLatestExchangeData::decode(R"({"base":"USD","rates":{},"downloadedOn":0})");
    ASSERT_TRUE(decoded.isSuccess());
    // The stored number counts from the start of 2001 in UTC, which is 978307200 seconds after the
    // start of 1970. Reading it on the 1970 scale would put the date 31 years too early.
    EXPECT_EQ(decoded.value().downloadedOn->timeIntervalSince1970(), 978307200.0);
}

TEST(KTLatestExchangeData, MalformedFormsFailWhole) {
    // One bad entry rejects the whole record: "EUR" as text fails it even though "GBP" beside it
    // is a proper number. Null is accepted for the optional fields but not for a rate.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"missing base", R"({"rates":{"EUR":1}})"},
        {"missing rates", R"({"base":"USD"})"},
        {"base not a string", R"({"base":1,"rates":{}})"},
        {"rates an array", R"({"base":"USD","rates":[1]})"},
        {"a rate as text", R"({"base":"USD","rates":{"EUR":"0.9","GBP":0.8}})"},
        {"a rate null", R"({"base":"USD","rates":{"EUR":null}})"},
        {"timestamp as text", R"({"timestamp":"now","base":"USD","rates":{}})"},
        {"downloadedOn as text", R"({"base":"USD","rates":{},"downloadedOn":"2024-01-01"})"},
        {"top level array", R"([{"base":"USD","rates":{}}])"},
        {"not JSON", R"({"base":"USD","rates":{)"},
        {"empty", ""},
    };
    for (const auto& [name, text] : cases) {
        EXPECT_TRUE(KTLatestExchangeData::decode(text).isFailure()) << name;
    }
}

TEST(KTLatestExchangeData, EqualityLooksAtAllFourFields) {
    auto a = record({{"EUR", 0.9}});
    auto b = a;
    EXPECT_EQ(a, b);
    b.timestamp = 1;
    EXPECT_NE(a, b);
    // Going back to a copy of a before the next change keeps the two records different in a single
    // field.
    b = a;
    b.downloadedOn = foundation::Date{1};
    EXPECT_NE(a, b);
    b = a;
    b.base = "EUR";
    EXPECT_NE(a, b);
    b = a;
    b.rates["GBP"] = 0.8;
    EXPECT_NE(a, b);
}
