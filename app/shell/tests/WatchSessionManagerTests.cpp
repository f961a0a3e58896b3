/*
 * Runs the watch session manager against a peer that plays the watch, connected through a socket
 * in a temporary home. Settings travel outwards: they are sent as an archive inside the
 * application context, and the fixture unpacks them on the peer's side. Bookmarks travel inwards:
 * the peer transfers user infos and the tests look at the records that reach the store. Both the
 * settings and the store are replaced by the fixture's own through overrides, which have to be in
 * place before the manager is activated.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/bookmarks/QuondelDBManager.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "app/shell/WatchSessionManager.hpp"
#include "platform/connectivity/KeyedArchiver.hpp"
#include "platform/connectivity/WatchPeer.hpp"
#include "platform/connectivity/WatchSession.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/testing/Testing.hpp"

namespace {

using foundation::PropertyDictionary;
using foundation::PropertyList;
using foundation::PropertyValue;

// A complete bookmark, which the tests spoil one entry at a time. The "extra" entry is one the
// record has no use for, and its presence must not keep the bookmark from being stored.
PropertyDictionary watchBookmark() {
    return PropertyDictionary{{"title", "Coffee"},         {"inputCurrency", "EUR"},
                              {"outputCurrency", "USD"},   {"inputValue", 3.5},
                              {"conversionRate", 1.08},    {"created_date", foundation::Date{700000000}},
                              {"created_device", "Watch"}, {"extra", "ignored"}};
}

class WatchSessionManagerTest : public ::testing::Test {
  protected:
    // The peer connects last, to the path of the session that the manager has activated. A failed
    // ASSERT here makes GoogleTest skip the test's body, so the tests can use `store` and `peer`
    // without checking them.
    void SetUp() override {
        auto opened = QuondelDBManager::open(home.path() / "store.sqlite");
        ASSERT_TRUE(opened);
        store = opened.value();
        storeOverride = std::make_unique<foundation::Shared<QuondelDBManager>::Override>(store);
        session = std::make_shared<connectivity::WatchSession>(home.path() / "watch.sock");
        manager = std::make_shared<WatchSessionManager>(session);
        manager->activate();
        peer = connectivity::WatchPeer::connect(session->socketPath());
        ASSERT_TRUE(peer);
    }
    // The settings the watch reads out of the context it received.
    PropertyValue receivedSettings() {
        manager->sendSettings();
        auto context = peer->receiveApplicationContext(5);
        EXPECT_TRUE(context);
        const auto* archive = context ? (*context)["settings"].data() : nullptr;
        // A context that never came, one without archived data and an archive that cannot be read
        // all give an empty value, so the caller's comparison fails instead of the helper
        // crashing.
        if (!archive) return {};
        return connectivity::KeyedArchiver::unarchive(*archive).value_or(PropertyValue{});
    }
    // Sends each user info, then waits until the store holds `expected` records.
    bool receive(const std::vector<PropertyDictionary>& infos, std::size_t expected) {
        for (const auto& info : infos)
            if (!peer->transferUserInfo(info)) return false;
        // A last valid bookmark tells when everything before it has been handled.
        if (!peer->transferUserInfo({{"bookmark", watchBookmark()}})) return false;
        // The closing bookmark adds a record of its own, hence the one on top of `expected`: six
        // malformed infos with 0 expected wait for 1 record, one good info with 1 expected waits
        // for 2. The result is false if the count is not reached in time.
        return foundation::RunLoop::main().runUntil(
            [&] { return store->fetchAllItems().size() == expected + 1; }, 5);
    }

    // Members are destroyed in reverse order, so the home, declared first, outlives the store and
    // the socket whose files lie in it.
    varnel_testing::TempHome home;
    varnel_testing::VirtualTime time;
    std::shared_ptr<UserDefaultsManager> settings = UserDefaultsManager::makeFresh();
    foundation::Shared<UserDefaultsManager>::Override settingsOverride{settings};
    std::shared_ptr<QuondelDBManager> store;
    // Held by pointer because the store to install exists only once SetUp has opened it.
    std::unique_ptr<foundation::Shared<QuondelDBManager>::Override> storeOverride;
    std::shared_ptr<connectivity::WatchSession> session;
    std::shared_ptr<WatchSessionManager> manager;
    std::unique_ptr<connectivity::WatchPeer> peer;
};

TEST_F(WatchSessionManagerTest, TheWatchReadsTheColourAndSeparatorsOutOfTheArchive) {
    const auto colour = graphics::Color::rgb(0.2, 0.4, 0.6, 1);
    settings->setThemeColorSelected(colour);
    settings->appGroupDefaults().setString(",", "decimalSeparatorSelected");
    settings->appGroupDefaults().setString(".", "groupingSeparatorSelected");
    // The whole dictionary is compared, so an additional setting in the archive would fail this
    // too. The colour travels as a list of red, green, blue and alpha.
    EXPECT_EQ(receivedSettings(), PropertyValue(PropertyDictionary{
                                      {"themeColorSelected", PropertyList{0.2, 0.4, 0.6, 1.0}},
                                      {"decimalSeparatorSelected", ","},
                                      {"groupingSeparatorSelected", "."},
                                  }));

    // With syncing off, the watch gets a fixed colour although the theme colour chosen above is
    // still stored. Hue 0.42, saturation 0.65 and brightness 1 come to about red 0.35, green 1 and
    // blue 0.688, well apart from the 0.2, 0.4, 0.6 sent before.
    UserDefaultsManager::setSyncColorWithWatchEnabled(false);
    const auto fixed = graphics::Color::hsb(0.42, 0.65, 1, 1);
    const auto received = receivedSettings();
    const auto* sent = received.dictionary();
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->at("themeColorSelected"),
              PropertyValue(PropertyList{fixed.red, fixed.green, fixed.blue, 1.0}));
}

TEST_F(WatchSessionManagerTest, MalformedBookmarksAreNotStored) {
    std::vector<PropertyDictionary> malformed;
    // Types are held to strictly: the text "3.5" is not read as a number, true is not taken for a
    // rate, and a date written as text is refused. A missing entry spoils the bookmark as well.
    auto textValue = watchBookmark();
    textValue["inputValue"] = "3.5";
    auto noDevice = watchBookmark();
    noDevice.erase("created_device");
    auto boolRate = watchBookmark();
    boolRate["conversionRate"] = true;
    auto textDate = watchBookmark();
    textDate["created_date"] = "2023-03-08";
    for (const auto& bookmark : {textValue, noDevice, boolRate, textDate})
        malformed.push_back({{"bookmark", bookmark}});
    // The last two go wrong a level higher: a bookmark that is not a dictionary, and a good
    // dictionary under a key that is not "bookmark".
    malformed.push_back({{"bookmark", "Coffee"}});
    malformed.push_back({{"other", watchBookmark()}});
    ASSERT_TRUE(receive(malformed, 0));
}

TEST_F(WatchSessionManagerTest, EachReceivedBookmarkBecomesANewRecord) {
    // Moves the clock on after SetUp, so the modified_date checked below has to be the time of
    // arrival. The created_date remains the one the watch sent.
    time.advance(30);
    ASSERT_TRUE(receive({{{"bookmark", watchBookmark()}}}, 1));
    const auto items = store->fetchAllItems();
    // The two records are the one sent here and the closing one from receive(). Their contents are
    // identical, so equal bookmarks are not merged, only their uuids differ, and either can stand
    // for both in the checks below.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_NE(items[0].uuid, items[1].uuid);
    const auto& item = items[0];
    EXPECT_EQ(item.title, "Coffee");
    EXPECT_EQ(item.inputCurrency, "EUR");
    EXPECT_EQ(item.outputCurrency, "USD");
    EXPECT_EQ(item.inputValue, 3.5);
    EXPECT_EQ(item.conversionRate, 1.08);
    EXPECT_EQ(item.created_date, foundation::Date{700000000});
    EXPECT_EQ(item.modified_date, foundation::Date::now());
    EXPECT_EQ(item.created_device, "Watch");
    EXPECT_FALSE(item.currencyRounding || item.isPrivate || item.isDeleted);
}

} // namespace
