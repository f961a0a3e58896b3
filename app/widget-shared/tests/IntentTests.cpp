// The configuration intents: their parameters, enumerations and responses, and the archive that
// one program writes and another reads.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "app/widget-shared/GraphWidgetConfigIntent.hpp"
#include "app/widget-shared/GraphWidgetConfigIntentResponse.hpp"
#include "app/widget-shared/INActionResolutionResult.hpp"
#include "app/widget-shared/INChartDaysResolutionResult.hpp"
#include "app/widget-shared/INCurrencyResolutionResult.hpp"
#include "app/widget-shared/INDecimalPlacesResolutionResult.hpp"
#include "app/widget-shared/SelectQuickActionIntent.hpp"
#include "app/widget-shared/WidgetIntentClasses.hpp"
#include "platform/intents/IntentArchive.hpp"
#include "platform/testing/Testing.hpp"

// A currency is an object and may be absent, while decimal places and chart days travel as plain
// integers. The test therefore checks the starting values, the step where one currency is still
// missing, and integers that name no enumerator.
TEST(IntentTest, ConfiguredOnlyWithBothCurrenciesAndEnumsOutOfRangeGiveNone) {
    GraphWidgetConfigIntent intent;
    EXPECT_EQ(intent.decimalPlacesRaw(), 0);
    EXPECT_EQ(intent.chartDays(), INChartDays::unspecified);
    intent.setFromCurrency(std::make_shared<INCurrency>("Us Dollar", "USD"));
    EXPECT_FALSE(intent.isConfigured()) << "from only";
    intent.setToCurrency(std::make_shared<INCurrency>("Euro", "EUR"));
    EXPECT_TRUE(intent.isConfigured());
    // The conversions give an empty result for a number outside the enumeration, below as well as
    // above it, instead of casting it to an enumerator that does not exist.
    for (long long raw : {-1LL, 7LL, 100LL}) {
        EXPECT_FALSE(INDecimalPlacesFromRaw(raw));
        EXPECT_FALSE(GraphWidgetConfigIntentResponse::codeFromRaw(raw));
    }
    // Chart days end at 5, so 6, the first value past the end, is already refused.
    EXPECT_FALSE(INChartDaysFromRaw(6));
    EXPECT_EQ(INChartDaysFromRaw(5), INChartDays::twelveMonths);
    EXPECT_EQ(GraphWidgetConfigIntentResponse().code(), GraphWidgetConfigIntentResponseCode::unspecified);
    std::string type = "chart";
    INAction action("chart", "Chart");
    // The local string grows to "chartPage" after this call, and the action must still answer
    // "chart". An action that kept a reference or a view of the caller's string would show the
    // change.
    action.setType(type);
    type += "Page";
    EXPECT_EQ(action.type(), "chart") << "keeps the value it had when set";
}

TEST(IntentTest, ResolutionResultsAreOfTheirOwnClassAndCarryTheRawValueOrTheObjects) {
    using Outcome = intents::INIntentResolutionResult::Outcome;
    auto days = INChartDaysResolutionResult::successWithResolvedINChartDays(INChartDays::sixMonths);
    auto confirmDays =
        INChartDaysResolutionResult::confirmationRequiredWithINChartDaysToConfirm(INChartDays::sevenDays);
    auto places =
        INDecimalPlacesResolutionResult::successWithResolvedINDecimalPlaces(INDecimalPlaces::twoPlaces);
    auto confirmPlaces = INDecimalPlacesResolutionResult::confirmationRequiredWithINDecimalPlacesToConfirm(
        INDecimalPlaces::automatic);
    struct Row {
        // Holding the four results through the common base lets one loop check both enumerations,
        // and it compiles only while both result classes derive from INEnumResolutionResult.
        std::shared_ptr<intents::INEnumResolutionResult> result;
        Outcome outcome;
        std::int64_t value;
    };
    // The last column is the enumerator's raw number, and each enumeration counts for itself: 4 is
    // sixMonths for chart days but twoPlaces for decimal places. Renumbering an enumerator breaks
    // this table.
    for (const Row& row :
         {Row{days, Outcome::success, 4}, Row{confirmDays, Outcome::confirmationRequired, 1},
          Row{places, Outcome::success, 4}, Row{confirmPlaces, Outcome::confirmationRequired, 1}}) {
        EXPECT_EQ(row.result->outcome(), row.outcome);
        EXPECT_EQ(row.result->value(), row.value);
    }

    auto usd = std::make_shared<INCurrency>("Us Dollar", "USD"),
         eur = std::make_shared<INCurrency>("Euro", "EUR");
    auto resolved = INCurrencyResolutionResult::successWithResolvedINCurrency(usd);
    EXPECT_EQ(resolved->outcome(), Outcome::success);
    // Shared pointers compare by address, so the result must hold the very object that was passed
    // in; a copy with equal strings would fail.
    EXPECT_EQ(resolved->objects(), (std::vector<std::shared_ptr<intents::INObject>>{usd}));
    auto choose = INCurrencyResolutionResult::disambiguationWithINCurrencysToDisambiguate({usd, eur});
    EXPECT_EQ(choose->outcome(), Outcome::disambiguation);
    // Vector equality also fixes the order, so the choices have to stay in the order in which they
    // were given.
    EXPECT_EQ(choose->objects(), (std::vector<std::shared_ptr<intents::INObject>>{usd, eur}));
    // Confirming nothing is allowed: the result holds no object.
    auto confirmNone = INCurrencyResolutionResult::confirmationRequiredWithINCurrencyToConfirm(nullptr);
    EXPECT_EQ(confirmNone->outcome(), Outcome::confirmationRequired);
    EXPECT_TRUE(confirmNone->objects().empty());
    auto chart = std::make_shared<INAction>("Chart", "Open History Chart");
    auto action = INActionResolutionResult::confirmationRequiredWithINActionToConfirm(chart);
    EXPECT_EQ(action->objects(), (std::vector<std::shared_ptr<intents::INObject>>{chart}));
    // The same action is offered twice and both entries are kept: the result does not remove
    // duplicates.
    EXPECT_EQ(
        INActionResolutionResult::disambiguationWithINActionsToDisambiguate({chart, chart})->objects().size(),
        2u);
}

TEST(IntentTest, AnArchiveWrittenByOneProcessIsReadByAnother) {
    varnel_testing::TempDir dir;
    auto file = dir.path() / "intent.json";
    GraphWidgetConfigIntent intent;
    intent.setFromCurrency(std::make_shared<INCurrency>("Us Dollar", "USD", "Us Dollar", std::nullopt));
    intent.setToCurrency(std::make_shared<INCurrency>("Japanese Yen", "JPY", "Japanese Yen", std::nullopt));
    // These setters take raw numbers, not enumerators; the 2 for chart days must come back as
    // oneMonth on the other side.
    intent.setDecimalPlaces(4);
    intent.setChartDays(2);
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file. With a named stream, the text could still sit in a buffer when the process forks and
    // the child could read an incomplete file.
    std::ofstream(file) << intents::IntentArchive::encode(intent);

    // The reader is another process with a registry of its own.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // A failed EXPECT in the child would be recorded in the child's own memory and never reach the
    // parent. The child therefore boils its checks down to one bool and reports it through the
    // exit status.
    if (child == 0) {
        std::stringstream text;
        text << std::ifstream(file).rdbuf();
        // This registry starts empty, so decoding relies on the names that registerClasses puts in
        // it and on nothing the writer had set up.
        intents::INClassRegistry registry;
        WidgetIntentClasses::registerClasses(registry);
        auto decoded = intents::IntentArchive::decode(text.str(), registry);
        auto read = decoded ? std::dynamic_pointer_cast<GraphWidgetConfigIntent>(decoded.value()) : nullptr;
        // The null check comes first, so a failed decode or an object of another class ends in
        // exit status 1 without being dereferenced.
        bool same = read && read->fromCurrency()->identifier() == "Us Dollar" &&
                    read->fromCurrency()->displayString() == "USD" &&
                    read->toCurrency()->subtitleString() == "Japanese Yen" && read->decimalPlacesRaw() == 4 &&
                    read->chartDays() == INChartDays::oneMonth;
        // _exit leaves at once, without unwinding the stack or running exit handlers. A plain
        // return would let the child carry on with the test program as a second copy of it.
        _exit(same ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child that was killed by a signal has no exit status to read, so a crash stops the test
    // here, apart from a mere mismatch, which gives status 1.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    // The second round trip stays in one process and uses the decode that takes no registry. It
    // covers the other intent, a type set after construction and a display string with a character
    // outside ASCII.
    SelectQuickActionIntent quick;
    auto action = std::make_shared<INAction>("cc_USD_EUR", "USD → EUR");
    action->setType("currencyPair");
    quick.setAction(action);
    auto back = WidgetIntentClasses::decode(intents::IntentArchive::encode(quick));
    ASSERT_TRUE(back);
    auto read = std::dynamic_pointer_cast<SelectQuickActionIntent>(back.value());
    ASSERT_TRUE(read && read->action());
    EXPECT_EQ(read->action()->type(), "currencyPair");
    EXPECT_EQ(read->action()->displayString(), "USD → EUR");
}

TEST(IntentTest, BadArchivesFailCleanly) {
    using Kind = intents::IntentArchiveError::Kind;
    // The archive text is good, so with nothing registered the failure can only come from looking
    // up the class name.
    intents::INClassRegistry empty;
    GraphWidgetConfigIntent intent;
    intent.setFromCurrency(std::make_shared<INCurrency>("Euro", "EUR"));
    std::string text = intents::IntentArchive::encode(intent);
    auto unknown = intents::IntentArchive::decode(text, empty);
    ASSERT_FALSE(unknown);
    EXPECT_EQ(unknown.error().kind, Kind::unknownClass);

    // With the intent registered, decoding gets past the outer class and fails at the INCurrency
    // inside its parameters. A new parameter class therefore has to be registered along with the
    // intent that uses it.
    intents::INClassRegistry intentsOnly;
    intentsOnly.registerIntent("GraphWidgetConfigIntent",
                               [] { return std::make_shared<GraphWidgetConfigIntent>(); });
    EXPECT_EQ(intents::IntentArchive::decode(text, intentsOnly).error().kind, Kind::unknownClass)
        << "a parameter of an unregistered class";

    // With the classes registered, the failures below come from the text itself: no text, an array
    // in place of an object, a foreign format name, and a currency that has a class but none of
    // its fields.
    intents::INClassRegistry all;
    WidgetIntentClasses::registerClasses(all);
    for (
        const char* bad :
        {"", "[]", "{\"format\":\"other\"}",
         R"({"format":"varnel-intent-archive","version":1,"class":"GraphWidgetConfigIntent","parameters":{"fromCurrency":{"class":"INCurrency"}}})"})
        EXPECT_EQ(intents::IntentArchive::decode(bad, all).error().kind, Kind::malformed) << bad;
    // Apart from its version number this archive has the expected shape, and it gets a kind of its
    // own, so a caller can tell another version from damaged text.
    EXPECT_EQ(
        intents::IntentArchive::decode(
            R"({"format":"varnel-intent-archive","version":2,"class":"GraphWidgetConfigIntent","parameters":{}})",
            all)
            .error()
            .kind,
        Kind::unsupportedVersion);
}
