// The bookmark list's model and actions on a real store: sections, totals, headers, swipes, the
// more menu, removal, sharing, value editing and the privacy lock.
#include <gtest/gtest.h>

#include <future>

#include "app/bookmarks/BookmarkListActions.hpp"
#include "app/bookmarks/BookmarkListModel.hpp"
#include "app/bookmarks/BookmarkMoreMenu.hpp"
#include "app/bookmarks/BookmarkPrivacyLock.hpp"
#include "app/bookmarks/BookmarkShareText.hpp"
#include "app/bookmarks/BookmarkValueText.hpp"
#include "app/bookmarks/QuondelTapeItemTable.hpp"
#include "app/preferences/FormatterManager.hpp"
#include "app/preferences/SettingsKeys.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "platform/auth/FakeAuthBackend.hpp"
#include "platform/foundation/Shared.hpp"
#include "support/BookmarkStoreTest.hpp"
#include "support/PrivateSettings.hpp"

using Kind = BookmarkListModel::RowKind;
using Settings = BookmarkListModel::Settings;

namespace {

// Fixed rates let the expected totals be worked out by hand. They run one way only: USD to EUR has
// a rate, EUR to USD has none. A pair outside the four, such as CHF to EUR, gives nullopt, which
// the tests below use for a record that cannot be converted.
std::optional<double> testRate(const std::string& from, const std::string& to) {
    if (from == "USD" && to == "EUR") return 0.9;
    if (from == "GBP" && to == "EUR") return 1.2;
    if (from == "USD" && to == "JPY") return 150;
    if (from == "GBP" && to == "USD") return 1.25;
    return std::nullopt;
}

// A test writes to the store first and must then call reload, because the model receives the store
// only as an argument of reload and knows nothing of later writes.
class BookmarkList : public BookmarkStoreTest {
  protected:
    BookmarkListModel model;
    // Made after the store opened (in SetUp).
    BookmarkListActions actions() { return BookmarkListActions(*store); }

    // `when` is in seconds from the fixture's base time, and a negative value falls on the day
    // before, so 3600 and -3600 land in different sections. The returned copy carries the uuid by
    // which the tests find the record again.
    QuondelTapeItem add(const std::string& title, double when, const std::string& from, const std::string& to,
                        double value, bool isPrivate = false) {
        auto item = record(title, at(when), isPrivate);
        item.inputCurrency = from;
        item.outputCurrency = to;
        item.inputValue = value;
        EXPECT_TRUE(store->add(item));
        return item;
    }
    // The settings are positional: totals row shown, totals grouped by input, private records
    // hidden. Flags left out keep their defaults. Passing {} as the rate means that no pair has a
    // rate.
    void reload(Settings settings, const BookmarkListModel::RateLookup& rate = testRate) {
        model.reload(*store, settings, rate);
    }
};

} // namespace

// The totals row shifts everything by one section. With it on, section 0 holds the totals and the
// newest day is section 1; with it off, the newest day is section 0. The same record therefore has
// a different path under different settings.
TEST_F(BookmarkList, SectionsAndRowsWithAndWithoutTotals) {
    // Empty store: with the totals row on, section 0 still exists with its one (empty) row.
    reload({true});
    EXPECT_EQ(model.sectionCount(), 1);
    EXPECT_EQ(model.rowCount(0), 1);
    EXPECT_EQ(model.rowKind({0, 0}), Kind::totals);
    // The row exists with no total behind it, so a caller has to test the result before reading
    // from it.
    EXPECT_FALSE(model.totalLine(0));
    reload({false});
    EXPECT_EQ(model.sectionCount(), 0);

    add("today 1", 3600, "USD", "EUR", 100);
    add("today 2", 7200, "GBP", "EUR", 50);
    add("yesterday", -3600, "USD", "EUR", 10);
    reload({false});
    EXPECT_EQ(model.sectionCount(), 2);
    EXPECT_EQ(model.rowCount(0), 2);
    EXPECT_EQ(model.item({0, 0})->title, "today 2") << "newest first within a day";
    EXPECT_EQ(model.item({1, 0})->title, "yesterday");
    EXPECT_FALSE(model.item({2, 0})) << "outside the data";

    reload({true});
    EXPECT_EQ(model.sectionCount(), 3);
    // All three records convert to EUR, so grouping by output gives one row however many records
    // and days there are.
    EXPECT_EQ(model.rowCount(0), 1) << "one total under EUR";
    EXPECT_EQ(model.item({1, 1})->title, "today 1");
    // No rates at all: the totals section stays, empty, and the days keep their sections.
    reload({true}, {});
    EXPECT_TRUE(model.totals().empty());
    EXPECT_EQ(model.sectionCount(), 3);
    EXPECT_EQ(model.rowCount(0), 1);
    EXPECT_EQ(model.item({2, 0})->title, "yesterday");
}

TEST_F(BookmarkList, TotalsByOutputAndByInputWithTheChevronForAThirdCurrency) {
    add("a", 10, "USD", "EUR", 100);
    add("b", 20, "GBP", "EUR", 50);
    // With no rate from CHF, this record adds nothing. The EUR total stays 100 × 0.9 + 50 × 1.2 =
    // 150, where counting the amount unconverted would give 1150.
    add("no rate", 30, "CHF", "EUR", 1000);
    reload({true, false});
    EXPECT_EQ(model.totals(), (std::map<std::string, double>{{"EUR", 150.0}}));
    auto byOutput = model.totalLine(0);
    // A total by output can mix several source currencies, here USD and GBP, so its line names
    // none.
    EXPECT_FALSE(byOutput->inputCurrency);
    EXPECT_EQ(byOutput->outputCurrency, "EUR");

    reload({true, true});
    // Both pairs end in EUR, so the lines by input need not repeat the output currency.
    EXPECT_FALSE(model.isOutputCurrencyDiffers());
    auto sorted = model.sortedTotals();
    ASSERT_EQ(sorted.size(), 2u);
    EXPECT_EQ(sorted[0].first, "USD,EUR"); // 90 before 60
    EXPECT_EQ(model.totalLine(1)->inputCurrency, "GBP");
    EXPECT_FALSE(model.totalLine(0)->showsOutputCurrency);

    // 1 USD becomes 150 JPY and moves ahead of the 90 EUR line: the order follows the bare number,
    // not what the amount is worth. The second output currency also makes the lines show theirs.
    add("c", 40, "USD", "JPY", 1);
    reload({true, true});
    EXPECT_TRUE(model.isOutputCurrencyDiffers());
    EXPECT_EQ(model.totalLine(0)->inputCurrency, "USD");
    EXPECT_EQ(model.totalLine(0)->outputCurrency, "JPY");
    EXPECT_TRUE(model.totalLine(0)->showsOutputCurrency);
}

// A hidden private record keeps its row in the day, but its contents must not show through
// anywhere else: not in the totals, the currency comparison or the shared items.
TEST_F(BookmarkList, HiddenPrivateRecordsAreLockedRowsOutsideEveryTotal) {
    add("open", 10, "USD", "EUR", 100);
    auto secret = add("secret", 20, "USD", "JPY", 100, true);
    reload({true, false, true});
    EXPECT_EQ(model.recordCount(), 2) << "private records count for the more button";
    EXPECT_EQ(model.totals(), (std::map<std::string, double>{{"EUR", 90.0}}));
    // JPY occurs only in the hidden record. Were it compared here, the totals row would give away
    // that another currency is in use.
    EXPECT_FALSE(model.isOutputCurrencyDiffers());
    // The private record is the newer one, 20 against 10, so it is row 0 of the day's section.
    EXPECT_EQ(model.rowKind({1, 0}), Kind::locked);
    EXPECT_EQ(BookmarkListModel::rowHeight(Kind::locked), 80);
    EXPECT_EQ(model.shareableItems().size(), 1u);

    reload({true, false, false});
    EXPECT_EQ(model.rowKind({1, 0}), Kind::saved);
    EXPECT_EQ(model.totals().size(), 2u);
    EXPECT_EQ(model.shareableItems().front().uuid, secret.uuid);
}

TEST_F(BookmarkList, HeadersNameTodayYesterdayThenTheLongDate) {
    add("today", 3600, "USD", "EUR", 1);
    add("yesterday", -3600, "USD", "EUR", 1);
    // Twelve days before the base time reads as December 20, 2025 in the header below, which puts
    // the base day on January 1, 2026.
    add("older", -12 * 86400, "USD", "EUR", 1);
    reload({true});
    // The current time is passed in instead of being read from the clock, so the titles hold on
    // whatever day the test runs. It is noon of the base day.
    const auto now = at(12 * 3600);
    EXPECT_EQ(model.headerTitle(0, now), "Totals");
    EXPECT_EQ(model.headerTitle(1, now), FormatterManager::todayTitle());
    EXPECT_EQ(model.headerTitle(2, now), FormatterManager::yesterdayTitle());
    EXPECT_EQ(model.headerTitle(3, now), "December 20, 2025");
}

TEST_F(BookmarkList, SwipePermissionsAndLabels) {
    add("titled", 10, "USD", "EUR", 1);
    add("", 20, "USD", "EUR", 1);
    add("private", 30, "USD", "EUR", 1, true);
    // Newest first, section 1 holds the private record at row 0, the one without a title at row 1
    // and the titled one at row 2. Section 0 is the totals.
    reload({true, false, true});
    EXPECT_FALSE(model.canEditRow({0, 0}, false, false)) << "totals";
    EXPECT_FALSE(model.canEditRow({1, 0}, false, false)) << "locked";
    EXPECT_TRUE(model.canEditRow({1, 1}, false, false));
    EXPECT_FALSE(model.canEditRow({1, 1}, true, false)) << "multi-select";
    EXPECT_FALSE(model.canEditRow({1, 1}, false, true)) << "under the top bar";
    EXPECT_FALSE(model.canEditRow({1, 9}, false, false)) << "outside the data";
    // The label offered depends on the title alone: an empty one can be added to, a filled one
    // edited.
    EXPECT_EQ(model.leadingSwipeTitle({1, 1}), "Add Label");
    EXPECT_EQ(model.leadingSwipeTitle({1, 2}), "Edit Label");
}

TEST_F(BookmarkList, DeletingTheOnlyRecordOfADayRemovesTheDay) {
    auto only = add("only", -3600, "USD", "EUR", 1);
    add("today", 3600, "USD", "EUR", 1);
    reload({false});
    ASSERT_EQ(model.dayCount(), 2);
    // The result tells whether a record was removed, so a repeated call with the same uuid answers
    // false and is no error.
    EXPECT_TRUE(actions().deleteItem(only.uuid));
    EXPECT_FALSE(actions().deleteItem(only.uuid)) << "gone already: nothing written";
    reload({false});
    EXPECT_EQ(model.dayCount(), 1);
}

TEST_F(BookmarkList, ValueTextIsReadTheSameInEveryLocale) {
    struct Case {
        const char* text;
        bool accepted;
    };
    // Empty text is acceptable here although saveValue refuses it further down. "1e999" fails
    // because it overflows a double. "inf", "nan" and "0x10" are turned down even though strtod
    // would read them, so acceptance cannot rest on that function alone.
    const Case cases[] = {{"", true},       {"1", true},    {"12.", true},    {"-3", true},
                          {"1e3", true},    {"12.5", true}, {"12.5.", false}, {"a", false},
                          {" 1", false},    {"inf", false}, {"nan", false},   {"0x10", false},
                          {"1e999", false}, {"1,5", false}, {".", false},     {"1e", false}};
    for (const char* locale : {"en_US", "de_DE"}) {
        varnel_testing::PinnedLocale pinned(locale);
        for (const auto& c : cases)
            EXPECT_EQ(BookmarkValueText::isAcceptable(c.text), c.accepted) << locale << " '" << c.text << "'";
        // German writes the decimal sign as a comma. A reader that followed the locale would stop
        // at the point and return 12.
        EXPECT_EQ(BookmarkValueText::value("12.5"), 12.5) << locale;
    }
    auto item = add("value", 10, "USD", "EUR", 1);
    EXPECT_FALSE(actions().saveValue(item.uuid, ""));
    EXPECT_TRUE(actions().saveValue(item.uuid, "1e3"));
    EXPECT_EQ(store->fetchItems({item.uuid})[0].inputValue, 1000.0);
}

TEST_F(BookmarkList, TitleEditOfARecordRemovedMeanwhileWritesNothing) {
    auto kept = add("kept", 10, "USD", "EUR", 1);
    auto removed = add("removed", 20, "USD", "EUR", 1);
    // The synchronisation engine removes a record outright on its own connection.
    auto other = database::Database::open(store->file(), QuondelTapeItemTable::schema()).value();
    // The row is deleted through a second connection to the same file, without any call on
    // `store`. saveTitle must therefore go by what the database holds at that moment, not by what
    // was read earlier.
    ASSERT_TRUE(other->write([&](database::Database& db) {
        auto s = db.statement(QuondelTapeItemTable::deleteById).value();
        s.bindText(1, removed.uuid);
        return s.run();
    }));
    EXPECT_FALSE(actions().saveTitle(removed.uuid, "new title"));
    EXPECT_TRUE(store->fetchItems({removed.uuid}).empty());
    EXPECT_EQ(store->fetchItems({kept.uuid})[0].title, "kept") << "no other record takes the title";
    // A soft-deleted record can still be fetched by uuid, which is how its title is read back
    // below, but it takes no more edits.
    ASSERT_TRUE(store->softDeleteItems({kept.uuid}));
    EXPECT_FALSE(actions().saveTitle(kept.uuid, "x"));
    EXPECT_EQ(store->fetchItems({kept.uuid})[0].title, "kept");
}

TEST_F(BookmarkList, ShareTextListsNewestFirstWithTitlesAndTodaysAmounts) {
    auto lunch = record("Lunch", at(10));
    lunch.inputCurrency = "USD";
    lunch.outputCurrency = "EUR";
    lunch.inputValue = 12.5;
    auto taxi = record("", at(20));
    taxi.inputCurrency = "GBP";
    taxi.outputCurrency = "USD";
    taxi.inputValue = 3;
    auto big = record("", at(5));
    big.inputCurrency = "CHF";
    big.outputCurrency = "EUR";
    big.inputValue = 1234567;
    // The stub makes each path visible in the text. USD has no formatted form, and other amounts
    // print as hundredths: 12.5 × 0.9 = 11.25 gives "1125c".
    auto format = [](double amount, const std::string& code) -> std::optional<std::string> {
        if (code == "USD") return std::nullopt;
        return std::to_string(static_cast<int>(amount * 100)) + "c";
    };
    // Three outcomes meet here. GBP to USD has a rate but no formatted amount, giving "N/A"; CHF
    // to EUR has no rate, leaving the amount blank; USD to EUR has both. Only a titled record gets
    // a line above its amounts, and a blank line follows each record, the last included. Input
    // amounts keep six significant digits, so 1234567 prints as 1.23457e+06.
    EXPECT_EQ(BookmarkShareText::make({taxi, lunch, big}, testRate, format),
              "3 GBP = N/A USD\n\nLunch\n12.5 USD = 1125c EUR\n\n1.23457e+06 CHF =  EUR\n\n");
    EXPECT_EQ(BookmarkShareText::make({}, testRate, format), "");
}

TEST_F(BookmarkList, MoreMenuFollowsTheState) {
    reload({false});
    auto empty = BookmarkMoreMenu::make(model, false, 0);
    // An empty list changes the title and drops the totals entries, while share, remove and select
    // stay listed.
    EXPECT_EQ(empty.title, "List Is Empty.");
    EXPECT_EQ(empty.titles(),
              (std::vector<std::string>{"Share All Of Them", "Remove All", "Select Items", "Cancel"}));

    add("a", 10, "USD", "EUR", 1);
    reload({true, false});
    EXPECT_EQ(BookmarkMoreMenu::make(model, false, 0).titles(),
              (std::vector<std::string>{"Share All Of Them", "Remove All", "Select Items", "Hide Total Row",
                                        "Totals By Input", "Cancel"}));
    // Multi-select with nothing chosen offers no share or remove entry, as there is nothing for
    // them to act on.
    auto none = BookmarkMoreMenu::make(model, true, 0);
    EXPECT_EQ(none.message, "0 Items Selected");
    EXPECT_EQ(none.titles(),
              (std::vector<std::string>{"Cancel Selection", "Hide Total Row", "Totals By Input", "Cancel"}));
    auto three = BookmarkMoreMenu::make(model, true, 3);
    EXPECT_EQ(three.message, "3 Items Selected");
    EXPECT_EQ(three.titles().front(), "Share Selected");
    EXPECT_TRUE(three.entries[1].destructive);
    EXPECT_EQ(BookmarkMoreMenu::make(model, true, 1).message, "1 Item Selected");
    // "Totals by" only while the row is shown and a total exists.
    reload({false});
    EXPECT_EQ(BookmarkMoreMenu::make(model, false, 0).titles().at(3), "Show Total Row");
    // The five are share, remove, select, the switch for the row and cancel.
    EXPECT_EQ(BookmarkMoreMenu::make(model, false, 0).titles().size(), 5u);
    reload({true}, {});
    EXPECT_EQ(BookmarkMoreMenu::make(model, false, 0).titles().size(), 5u);
    EXPECT_EQ(BookmarkMoreMenu::selectionTitle(0), "Select");
}

TEST_F(BookmarkList, RemoveAllKeepsPrivateRecordsWhileTheyAreHidden) {
    auto open = add("open", 10, "USD", "EUR", 1);
    auto secret = add("secret", 20, "USD", "EUR", 1, true);
    // An empty uuid list means all records, so an empty selection must not be passed on as it
    // stands. The second argument spares private records while they are hidden.
    EXPECT_TRUE(actions().removeItems({}, true));
    EXPECT_EQ(titles(store->fetchAllItems()), std::vector<std::string>{"secret"});
    EXPECT_TRUE(actions().removeItems({}, false));
    EXPECT_TRUE(store->fetchAllItems().empty());
    auto again = add("again", 30, "USD", "EUR", 1);
    add("stays", 40, "USD", "EUR", 1);
    EXPECT_TRUE(actions().removeItems({again.uuid}, false));
    EXPECT_EQ(titles(store->fetchAllItems()), std::vector<std::string>{"stays"});
    (void)open;
    (void)secret;
}

TEST_F(BookmarkList, UseConversionPostsTheRecordWithANumber) {
    auto item = add("", 10, "USD", "EUR", 12.5);
    std::optional<foundation::PropertyDictionary> info;
    auto token = foundation::NotificationCenter::defaultCenter().addObserver(
        "useConversionNotification", nullptr, [&](const foundation::Notification& n) { info = n.userInfo; });
    EXPECT_TRUE(actions().useConversion(item.uuid));
    // The notification has arrived by the time useConversion returns: nothing runs the main loop
    // in between.
    ASSERT_TRUE(info);
    EXPECT_EQ(info->size(), 5u);
    EXPECT_EQ(info->at("inputNumber"), foundation::PropertyValue(12.5));
    // An empty title is sent as an empty string, not left out, so the dictionary has its five
    // entries for an untitled record too.
    EXPECT_EQ(info->at("title"), foundation::PropertyValue(std::string()));
    EXPECT_EQ(info->at("uuid"), foundation::PropertyValue(item.uuid));
}

namespace {

class PrivacyLock : public ::testing::Test {
  protected:
    PrivateSettings settings;
    std::shared_ptr<auth::FakeAuthBackend> backend = std::make_shared<auth::FakeAuthBackend>();
    // Replaces the shared backend for as long as the fixture lives. It has to be declared after
    // `backend`, since members are initialised in the order of declaration.
    foundation::Shared<auth::AuthBackend>::Override scope{backend};
    int changed = 0;
    std::vector<std::string> alerts;

    // The reply comes later than the call. The backend has to go idle first, and only then is the
    // main loop run, so that the reply is already queued when the callbacks are due. The other way
    // round the loop could run dry before the reply is there.
    void toggle() {
        BookmarkPrivacyLock::toggle(
            {[this] { ++changed; }, [this](const std::string& m) { alerts.push_back(m); }});
        backend->waitUntilIdle();
        foundation::RunLoop::main().runUntilIdle();
    }
};

} // namespace

TEST_F(PrivacyLock, SuccessFlipsCancelIsSilentFailureAlerts) {
    UserDefaultsManager::setIsHidePrivateEnabled(true);
    // With no reply scripted the check succeeds, the setting flips and the change callback runs
    // once.
    toggle();
    EXPECT_FALSE(UserDefaultsManager::isHidePrivateEnabled());
    EXPECT_EQ(changed, 1);
    // The reason names what the toggle is about to do, not the present state: records were hidden,
    // so the prompt says "Show".
    EXPECT_EQ(backend->requests().back().reason, "Show");
    EXPECT_EQ(backend->requests().back().policy, auth::AuthPolicy::deviceOwnerAuthenticationWithBiometrics);

    backend->scriptReply(-2);
    toggle();
    EXPECT_FALSE(UserDefaultsManager::isHidePrivateEnabled());
    EXPECT_TRUE(alerts.empty()) << "a cancellation says nothing";
    EXPECT_EQ(backend->requests().back().reason, "Hide");

    // With biometrics unavailable the lock does not give up but asks under the wider policy. The
    // failed reply then raises one alert, and `changed` stays at 1 because only a success reports
    // a change.
    backend->setCanEvaluate(auth::AuthPolicy::deviceOwnerAuthenticationWithBiometrics,
                            auth::AuthError{auth::AuthError::biometryNotEnrolled, "no"});
    backend->scriptReply(-1);
    toggle();
    EXPECT_EQ(backend->requests().back().policy, auth::AuthPolicy::deviceOwnerAuthentication);
    EXPECT_EQ(alerts, std::vector<std::string>{"Authentication Failed"});
    EXPECT_EQ(changed, 1);

    // Hiding the records again asks for no check, so no reply is awaited before the setting is
    // read.
    BookmarkPrivacyLock::relock();
    EXPECT_TRUE(UserDefaultsManager::isHidePrivateEnabled());
}
