/*
 * Covers editing the ordered list of quick action codes, first as plain functions that return a
 * new list and then as their stored counterparts, which read the list from the settings, edit it
 * and write it back. It also fixes the default lists built for a locale's currency. Codes are
 * compared as text, and an edit that finds no match or gets an index outside the list returns the
 * list unchanged.
 */
#include <gtest/gtest.h>

#include "app/preferences/SharedConstants.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "app/quick-actions/QuickActionList.hpp"
#include "platform/testing/Testing.hpp"

namespace {

using List = std::vector<std::string>;

TEST(QuickActionList, EditsChangeOnlyTheFirstEqualEntry) {
    // The pair appears twice so that an edit touching both copies would show.
    const List list = {"cam", "cc_GBP_EUR", "share", "cc_GBP_EUR"};
    EXPECT_EQ(QuickActionList::add(list, "tf_2_Bank"),
              (List{"cam", "cc_GBP_EUR", "share", "cc_GBP_EUR", "tf_2_Bank"}));
    EXPECT_EQ(QuickActionList::replace(list, "cc_GBP_EUR", "cc_USD_EUR"),
              (List{"cam", "cc_USD_EUR", "share", "cc_GBP_EUR"}));
    EXPECT_EQ(QuickActionList::replace(list, "cc_JPY_EUR", "cc_USD_EUR"), list);
    EXPECT_EQ(QuickActionList::remove(list, "cc_GBP_EUR"), (List{"cam", "share", "cc_GBP_EUR"}));
    EXPECT_EQ(QuickActionList::remove(list, "missing"), list);
}

TEST(QuickActionList, MoveTakesOutThenInserts) {
    const List list = {"a", "b", "c", "d"};
    // The target index counts in the list after the entry was taken out: without "a" the rest is
    // b, c, d, and inserting at 2 gives b, c, a, d.
    EXPECT_EQ(QuickActionList::move(list, 0, 2), (List{"b", "c", "a", "d"}));
    EXPECT_EQ(QuickActionList::move(list, 3, 0), (List{"d", "a", "b", "c"}));
    EXPECT_EQ(QuickActionList::move(list, 1, 1), list);
    // With four entries, index 4 is one past the end and is refused as source and as target.
    EXPECT_EQ(QuickActionList::move(list, 4, 0), list);
    EXPECT_EQ(QuickActionList::move(list, 0, 4), list);
}

TEST(QuickActionList, EnsureCameraPutsItFirstOnlyWhenAbsent) {
    EXPECT_EQ(QuickActionList::ensureCamera({"share"}), (List{"cam", "share"}));
    EXPECT_EQ(QuickActionList::ensureCamera({"share", "cam"}), (List{"share", "cam"}));
    EXPECT_EQ(QuickActionList::ensureCamera({}), (List{"cam"}));
}

TEST(QuickActionList, DefaultListsFollowTheLocaleCurrency) {
    const List tail = {"tf_1.5_ATM fee", "currency_rounding", "share"};
    // Puts the currency-dependent entries in front of the three that are the same in each default
    // list.
    auto with = [&](List front) {
        front.insert(front.end(), tail.begin(), tail.end());
        return front;
    };
    // The dollar list has one entry more than the others, a custom rate at its head.
    const List usd = with({"cr_EUR_USD_1.1", "cc_EUR_USD", "cc_GBP_USD", "cc_CNY_USD"});
    EXPECT_EQ(makeDefaultQuickActionOrder("USD"), usd);
    EXPECT_EQ(makeDefaultQuickActionOrder("GBP"), with({"cc_USD_GBP", "cc_EUR_GBP", "cc_JPY_GBP"}));
    // No pair twice for the euro.
    EXPECT_EQ(makeDefaultQuickActionOrder("EUR"), with({"cc_USD_EUR", "cc_GBP_EUR", "cc_JPY_EUR"}));
    EXPECT_EQ(makeDefaultQuickActionOrder("CHF"), with({"cc_USD_CHF", "cc_EUR_CHF", "cc_GBP_CHF"}));
    // A locale without a currency gets the dollar list.
    EXPECT_EQ(makeDefaultQuickActionOrder(std::nullopt), usd);
    EXPECT_EQ(makeDefaultQuickActionOrder(""), usd);
}

class StoredQuickActionList : public ::testing::Test {
  protected:
    // Declared before the settings so that the temporary home is in place when they are made.
    varnel_testing::TempHome home;
    std::shared_ptr<UserDefaultsManager> settings =
        UserDefaultsManager::makeFresh(SettingsEnvironment{[] { return false; }, [] { return true; }});
};

TEST_F(StoredQuickActionList, EditsWriteTheWholeListBackAndNotifyOnce) {
    settings->setStoredQuickActionOrder({"share", "tf__x"});
    int notified = 0;
    auto token =
        settings->observe(UserDefaultsManager::Property::storedQuickActionOrder, [&] { ++notified; });

    // From share, tf__x the list becomes share, tf__x, cc_GBP_EUR after adding, then cc_GBP_EUR,
    // share, tf__x after moving. Replacing and removing leave cc_GBP_EUR, tf_3_x.
    QuickActionList::addStored(*settings, "cc_GBP_EUR");
    QuickActionList::moveStored(*settings, 2, 0);
    QuickActionList::replaceStored(*settings, "tf__x", "tf_3_x");
    QuickActionList::removeStored(*settings, "share");
    // Writes back unchanged when nothing matches (the editor still closes).
    QuickActionList::removeStored(*settings, "missing");
    EXPECT_EQ(settings->storedQuickActionOrder(), (List{"cc_GBP_EUR", "tf_3_x"}));
    // Four edits that change the list and one that does not: the write back notifies in either
    // case.
    EXPECT_EQ(notified, 5);

    // The first call inserts the camera and writes; the second finds it and writes nothing, so the
    // count rises by one.
    QuickActionList::ensureCameraStored(*settings);
    QuickActionList::ensureCameraStored(*settings);
    EXPECT_EQ(settings->storedQuickActionOrder(), (List{"cam", "cc_GBP_EUR", "tf_3_x"}));
    EXPECT_EQ(notified, 6);
}

} // namespace
