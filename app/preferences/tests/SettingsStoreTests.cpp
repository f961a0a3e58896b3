// The settings object over fresh stores: the whole key catalogue in one table, then the overlays,
// the unreadable-value fallbacks, observation and two processes sharing the suite.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "app/preferences/SettingsKeys.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "packages/rates/KTCurrencyManager.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/foundation/Shared.hpp"
#include "platform/testing/Testing.hpp"

using foundation::Data;
using foundation::Defaults;
using foundation::PropertyList;
using foundation::PropertyValue;
using UDM = UserDefaultsManager;
namespace K = SettingsKey;

namespace {

// Where a getter looks: S is the standard store alone, G the shared suite alone, SG the standard
// store first and then the suite. Rows marked none have no getter to test, only a setter.
enum class Read { S, G, SG, none };
// Which stores hold the value after the setter has run. A store outside the rule must stay without
// the key, which the catalogue test checks as well.
enum class Writes { both, standardOnly, groupOnly, none };

// One setting with everything the catalogue test needs to drive it: how to read it, what an empty
// store gives, two stored values that tell the stores apart, and how to write it. Values are kept
// in stored form, so one equality check serves booleans, numbers, strings, lists and colours
// alike.
struct KeyRow {
    std::string_view key;
    Read rule;
    std::function<PropertyValue(UDM&)> read; // the getter's value in its stored form
    PropertyValue defaultValue;
    PropertyValue sample;            // a stored value other than the default
    // Has to differ from `sample`, or the case with both stores filled could not show which store
    // won. It may equal the default, as it does for the booleans, which have just two values.
    PropertyValue sample2;           // a third value, for "present in both"
    // Null for settings without a setter under test; the catalogue test then ends the row after
    // its read checks.
    std::function<void(UDM&)> write; // writes `sample` through the setter
    Writes writes;
    // Whether the setter also records the current time under useDefaultsSyncKey in the standard
    // store. In the catalogue this goes with writing both stores: setters that write a single
    // store do not stamp.
    bool stamps;
};

PropertyValue list(const std::vector<std::string>& v) {
    return PropertyValue(v);
}
// Colours are stored as encoded data, so both the expected and the actual colour are encoded
// before they are compared.
PropertyValue colorData(const graphics::Color& c) {
    return PropertyValue(encodeColor(c));
}
// Takes the list by value and reverses that copy, which leaves the shared default lists untouched.
std::vector<std::string> reversed(std::vector<std::string> v) {
    std::reverse(v.begin(), v.end());
    return v;
}
// Moves the first entry to the end, giving a second order that differs from both the default and
// the reversed list. The list must not be empty, because begin() + 1 would then lie past the end.
std::vector<std::string> rotated(std::vector<std::string> v) {
    std::rotate(v.begin(), v.begin() + 1, v.end());
    return v;
}

// Gives each test a fresh manager over a temporary home, a pinned en_US locale and a clock that
// the test moves by hand. The class-level accessors take no manager argument, so the fixture also
// installs its own as the shared instance; instance calls, static calls and direct store access
// then all meet in the same two stores.
class Settings : public ::testing::Test {
  protected:
    void SetUp() override {
        // The two closures read the fixture's flags when they are called, so a test can flip
        // voiceOver or canAuthenticate halfway through and the same manager sees the change.
        manager = UDM::makeFresh(
            SettingsEnvironment{[this] { return voiceOver; }, [this] { return canAuthenticate; }});
        // From here until the override is dropped, the static accessors work on this manager.
        // Without it, what a test puts in S() or G() would not reach them.
        scope = std::make_unique<foundation::Shared<UDM>::Override>(manager);
    }
    // Ends the override while the manager it points to is still alive.
    void TearDown() override { scope.reset(); }

    // Direct access to the standard store, past the getters and setters, so tests can plant values
    // and inspect what was really written.
    Defaults& S() { return manager->standardDefaults(); }
    Defaults& G() { return manager->appGroupDefaults(); }
    // Empties both stores, including the sync stamp, so that nothing left by one row can answer
    // for the next.
    void clear() {
        for (auto* store : {&S(), &G()})
            for (const auto& [k, v] : store->dictionaryRepresentation())
                store->removeObjectForKey(k);
    }

    // Members are destroyed in reverse order of declaration, so the manager and its override go
    // before the clock, the locale and the temporary home they were created under. Keep the
    // helpers above the manager.
    varnel_testing::TempHome home;
    varnel_testing::PinnedLocale locale{"en_US"};
    // Time stands still unless a test advances it, which is why stamps can be compared for exact
    // equality with the current date.
    varnel_testing::VirtualTime time;
    bool voiceOver = false;
    bool canAuthenticate = true;
    std::shared_ptr<UDM> manager;
    std::unique_ptr<foundation::Shared<UDM>::Override> scope;
};

// Builds one row for each setting. The columns are key, read rule, getter, default, sample, second
// sample, setter, write rule and stamp. A new setting needs a row here, with its default as it
// comes out under en_US, since separators, favourites and the quick-action order depend on the
// locale.
std::vector<KeyRow> catalogue() {
    // The default input currency is the second favourite and the default output currency the
    // first, so the rows take their expected codes from this list and not from literals.
    const auto& favs = KTCurrencyManager::defaultFavouriteCurrencyCodes();
    // Adapters that bring getters of different shapes to the one signature KeyRow wants. b wraps a
    // lambda that takes the manager; sb, sl and ss wrap static functions returning a boolean, a
    // list or a string, and ignore the manager they are handed.
    auto b = [](auto get) { return [get](UDM& m) { return PropertyValue(get(m)); }; };
    auto sb = [](bool (*get)()) { return [get](UDM&) { return PropertyValue(get()); }; };
    auto sl = [](std::vector<std::string> (*get)()) { return [get](UDM&) { return PropertyValue(get()); }; };
    auto ss = [](std::string (*get)()) { return [get](UDM&) { return PropertyValue(get()); }; };
    // Binds a static boolean setter to the value it should write. That value must match the row's
    // sample, because the test compares the stored object with the sample.
    auto setsb = [](void (*set)(bool), bool v) { return [set, v](UDM&) { set(v); }; };
    // The theme colour a user gets before choosing one. The custom colour has a different default,
    // opaque black.
    const auto preset = graphics::Color::hsb(0.43, 0.71, 0.99, 1);
    // Two colours unlike each other and unlike both defaults, so a read shows which store it came
    // from. The second also has an alpha below 1, so transparency is covered.
    const graphics::Color c1{0.1, 0.2, 0.3, 1}, c2{0.9, 0.8, 0.7, 0.5};
    // In boolean rows the second sample is the default again. For isInputAtBottom, read from the
    // suite, T in the standard store and F in the suite must give F.
    const auto T = PropertyValue(true), F = PropertyValue(false);
    return {
        // The fourteen observable properties.
        {K::isFocusFilterEnabled, Read::S, b([](UDM& m) { return m.isFocusFilterEnabled(); }), F, T, F,
         [](UDM& m) { m.setIsFocusFilterEnabled(true); }, Writes::standardOnly, false},
        {K::isFocusFilterTempEnabled, Read::S, b([](UDM& m) { return m.isFocusFilterTempEnabled(); }), T, F,
         T, [](UDM& m) { m.setIsFocusFilterTempEnabled(false); }, Writes::standardOnly, false},
        {K::themeModeSelected, Read::SG, b([](UDM& m) { return m.themeModeSelected(); }), PropertyValue(0),
         PropertyValue(1), PropertyValue(0), [](UDM& m) { m.setThemeModeSelected(1); }, Writes::both, true},
        {K::themeModeForExtensionSelected, Read::SG,
         b([](UDM& m) { return m.themeModeForExtensionSelected(); }), PropertyValue(0), PropertyValue(1),
         PropertyValue(0), [](UDM& m) { m.setThemeModeForExtensionSelected(1); }, Writes::both, true},
        {K::themeColorSelected, Read::SG, [](UDM& m) { return colorData(m.themeColorSelected()); },
         colorData(preset), colorData(c1), colorData(c2), [c1](UDM& m) { m.setThemeColorSelected(c1); },
         Writes::both, true},
        {K::customThemeColor, Read::SG, [](UDM& m) { return colorData(m.customThemeColor()); },
         colorData({0, 0, 0, 1}), colorData(c1), colorData(c2), [c1](UDM& m) { m.setCustomThemeColor(c1); },
         Writes::both, true},
        {K::fontModeSelected, Read::SG, b([](UDM& m) { return m.fontModeSelected(); }), PropertyValue(1),
         PropertyValue(3), PropertyValue(0), [](UDM& m) { m.setFontModeSelected(3); }, Writes::both, true},
        {K::isInputAtBottom, Read::G, b([](UDM& m) { return m.isInputAtBottom(); }), F, T, F,
         [](UDM& m) { m.setIsInputAtBottom(true); }, Writes::both, true},
        {K::fontScaleFactor, Read::G, b([](UDM& m) { return m.fontScaleFactor(); }), PropertyValue(0.0),
         PropertyValue(2.5), PropertyValue(-1.0), [](UDM& m) { m.setFontScaleFactor(2.5); },
         Writes::groupOnly, false},
        {K::storedBasicKeypadOrder, Read::S, b([](UDM& m) { return m.storedBasicKeypadOrder(); }),
         list(defaultBasicKeypadOrder()), list(reversed(defaultBasicKeypadOrder())),
         list(rotated(defaultBasicKeypadOrder())),
         [](UDM& m) { m.setStoredBasicKeypadOrder(reversed(defaultBasicKeypadOrder())); }, Writes::both,
         true},
        {K::storedQuickActionOrder, Read::G, b([](UDM& m) { return m.storedQuickActionOrder(); }),
         list(defaultQuickActionOrder()), list({"share", "cam"}), list({"cam"}),
         [](UDM& m) {
             // "cam" does not occur in the default order, so this row also shows that the list is
             // stored and read back as given, without being matched against the defaults.
             m.setStoredQuickActionOrder({"share", "cam"});
         },
         Writes::both, true},
        {K::storedWindowOrder, Read::S, b([](UDM& m) { return m.storedWindowOrder(); }),
         list(defaultWindowOrder()), list(reversed(defaultWindowOrder())),
         list(rotated(defaultWindowOrder())),
         [](UDM& m) { m.setStoredWindowOrder(reversed(defaultWindowOrder())); }, Writes::both, true},
        {K::storedBookmarkFunctionOrder, Read::S, b([](UDM& m) { return m.storedBookmarkFunctionOrder(); }),
         list(defaultBookmarkFunctionOrder()), list(reversed(defaultBookmarkFunctionOrder())),
         list({"add_bookmark"}),
         [](UDM& m) { m.setStoredBookmarkFunctionOrder(reversed(defaultBookmarkFunctionOrder())); },
         Writes::both, true},
        {K::isCurrencySmartRoundingEnabled, Read::G,
         b([](UDM& m) { return m.isCurrencySmartRoundingEnabled(); }), T, F, T,
         [](UDM& m) { m.setIsCurrencySmartRoundingEnabled(false); }, Writes::both, true},
        // Class-level accessors.
        {K::isAccessFromSafariExtension, Read::S, sb(&UDM::isAccessFromSafariExtension), F, T, F, nullptr,
         Writes::none, false},
        {K::isBlackModeEnabled, Read::S, sb(&UDM::isBlackModeEnabled), F, T, F,
         setsb(&UDM::setIsBlackModeEnabled, true), Writes::both, true},
        {K::mysticGreenTintEnabled, Read::S, sb(&UDM::mysticGreenTintEnabled), F, T, F, nullptr, Writes::none,
         false},
        {K::followSystemDarkModeEnabled, Read::S, sb(&UDM::followSystemDarkModeEnabled), F, T, F, nullptr,
         Writes::none, false},
        {K::isApplePencilCustomised, Read::S, sb(&UDM::isApplePencilCustomised), F, T, F,
         setsb(&UDM::setIsApplePencilCustomised, true), Writes::both, true},
        {K::is3DTouchHelpHidden, Read::S, sb(&UDM::is3DTouchHelpHidden), F, T, F,
         setsb(&UDM::setIs3DTouchHelpHidden, true), Writes::both, true},
        {K::filterThemeModeSelected, Read::S, sb(&UDM::filterThemeModeSelected), F, T, F, nullptr,
         Writes::none, false},
        {K::filterInputCurrencyCode, Read::S, sb(&UDM::filterInputCurrencyCode), F, T, F, nullptr,
         Writes::none, false},
        {K::filterOutputCurrencyCode, Read::S, sb(&UDM::filterOutputCurrencyCode), F, T, F, nullptr,
         Writes::none, false},
        {K::isHapticEnabled, Read::S, sb(&UDM::isHapticEnabled), T, F, T,
         setsb(&UDM::setIsHapticEnabled, false), Writes::both, true},
        {K::syncColorWithWatchEnabled, Read::S, sb(&UDM::syncColorWithWatchEnabled), T, F, T,
         setsb(&UDM::setSyncColorWithWatchEnabled, false), Writes::both, true},
        {K::isiCloudSyncEnabled, Read::G, sb(&UDM::isiCloudSyncEnabled), F, T, F, nullptr, Writes::none,
         false},
        {K::isWelcomeScreenShowed, Read::G, sb(&UDM::isWelcomeScreenShowed), F, T, F, nullptr, Writes::none,
         false},
        {K::showCustomRate, Read::G, sb(&UDM::showCustomRate), F, T, F, nullptr, Writes::none, false},
        {K::showTaxValue, Read::G, sb(&UDM::showTaxValue), F, T, F, nullptr, Writes::none, false},
        {K::isStartWithZero, Read::G, sb(&UDM::isStartWithZero), F, T, F, nullptr, Writes::none, false},
        {K::isTotalsByInput, Read::G, sb(&UDM::isTotalsByInput), F, T, F, nullptr, Writes::none, false},
        {K::isCurrencyRoundingEnabled, Read::G, sb(&UDM::isCurrencyRoundingEnabled), T, F, T,
         setsb(&UDM::setIsCurrencyRoundingEnabled, false), Writes::both, true},
        {K::isBookmarkTotalViewShown, Read::G, sb(&UDM::isBookmarkTotalViewShown), T, F, T, nullptr,
         Writes::none, false},
        {K::isScanModeAuto, Read::G, sb(&UDM::isScanModeAuto), T, F, T, nullptr, Writes::none, false},
        {K::isStatusBarHidden, Read::G, sb(&UDM::isStatusBarHidden), T, F, T, nullptr, Writes::none, false},
        {K::isShowCursor, Read::G, sb(&UDM::isShowCursor), T, F, T, nullptr, Writes::none, false},
        {K::isShowModalFullscreen, Read::S, sb(&UDM::isShowModalFullscreen), F, T, F,
         setsb(&UDM::setIsShowModalFullscreen, true), Writes::both, true},
        {K::isHidePrivateEnabled, Read::S, sb(&UDM::isHidePrivateEnabled), T, F, T,
         setsb(&UDM::setIsHidePrivateEnabled, false), Writes::both, true},
        {K::currencyDecimalMode, Read::SG,
         [](UDM&) { return PropertyValue(rawValue(UDM::currencyDecimalMode())); }, PropertyValue("Auto"),
         PropertyValue("2"), PropertyValue("4"),
         [](UDM&) { UDM::setCurrencyDecimalMode(KTCurrencyDecimal::two); }, Writes::both, true},
        {K::updateFrequencySelected, Read::SG,
         [](UDM&) { return PropertyValue(rawValue(UDM::updateFrequencySelected())); },
         PropertyValue("twoHour"), PropertyValue("oneHour"), PropertyValue("manually"),
         [](UDM&) { UDM::setUpdateFrequencySelected(UpdateFrequency::oneHour); }, Writes::both, true},
        {K::applePencilDoubleTapActionSelected, Read::SG,
         [](UDM&) { return PropertyValue(rawValue(UDM::applePencilDoubleTapActionSelected())); },
         PropertyValue(0), PropertyValue(2), PropertyValue(3),
         [](UDM&) { UDM::setApplePencilDoubleTapActionSelected(APDoubleTap::backspace); }, Writes::both,
         true},
        {K::inputCurrencyCode, Read::G, ss(&UDM::inputCurrencyCode), PropertyValue(favs.at(1)),
         PropertyValue("JPY"), PropertyValue("CHF"), [](UDM&) { UDM::setInputCurrencyCode("JPY"); },
         Writes::both, true},
        {K::outputCurrencyCode, Read::G, ss(&UDM::outputCurrencyCode), PropertyValue(favs.at(0)),
         PropertyValue("JPY"), PropertyValue("CHF"), [](UDM&) { UDM::setOutputCurrencyCode("JPY"); },
         Writes::both, true},
        {K::favouriteCurrencies, Read::G, sl(&UDM::favouriteCurrencies), list(favs), list({"JPY", "CHF"}),
         list({"EUR"}),
         [](UDM&) {
             // Must match the row's sample list in content and order, since lists are compared
             // entry by entry.
             UDM::setFavouriteCurrencies({"JPY", "CHF"});
         },
         Writes::both, true},
        {K::decimalSeparatorSelected, Read::G, ss(&UDM::decimalSeparatorSelected), PropertyValue("."),
         PropertyValue(","), PropertyValue("·"), nullptr, Writes::none, false},
        {K::groupingSeparatorSelected, Read::G, ss(&UDM::groupingSeparatorSelected), PropertyValue(","),
         PropertyValue("."), PropertyValue(" "), nullptr, Writes::none, false},
        {K::startingInputValue, Read::G, ss(&UDM::startingInputValue), PropertyValue("0"),
         PropertyValue("12+3"), PropertyValue("7"), nullptr, Writes::none, false},
        {K::denominationArray, Read::G, sl(&UDM::denominationArray), list(UDM::defaultDenominations()),
         list({"5", "10"}), list({"1"}), nullptr, Writes::none, false},
        {K::storedWidgetKeypadOrder, Read::G, sl(&UDM::storedWidgetKeypadOrder),
         list(defaultWidgetKeypadOrder()), list(reversed(defaultWidgetKeypadOrder())),
         list(rotated(defaultWidgetKeypadOrder())),
         [](UDM&) { UDM::setStoredWidgetKeypadOrder(reversed(defaultWidgetKeypadOrder())); }, Writes::both,
         true},
        {K::baseCurrencyCodeForForexBoard,
         Read::none,
         nullptr,
         {},
         PropertyValue("EUR"),
         {},
         [](UDM&) { UDM::setBaseCurrencyCodeForForexBoard("EUR"); },
         Writes::both,
         true},
        {K::cameraRegionIdentifier,
         Read::none,
         nullptr,
         {},
         PropertyValue("de_CH"),
         {},
         [](UDM&) { UDM::setCameraRegionIdentifier("de_CH"); },
         Writes::both,
         true},
    };
}

} // namespace

// Runs each row through four reads and then one write. With fontModeSelected, an SG setting with
// default 1 and samples 3 and 0, the reads give 1 from empty stores, 3 from the standard store
// alone, 3 from the suite alone, and 3 again when the standard store holds 3 and the suite 0.
TEST_F(Settings, EveryKeyOfTheCatalogueByItsReadAndWriteRules) {
    for (const auto& row : catalogue()) {
        // Adds the key to the failure messages of this pass; otherwise a failure in the loop would
        // not say which setting it belongs to.
        SCOPED_TRACE(std::string(row.key));
        clear();
        if (row.rule != Read::none) {
            EXPECT_EQ(row.read(*manager), row.defaultValue) << "default with empty stores";
            S().set(row.sample, row.key);
            // A suite-only getter must ignore a value in the standard store and still give its
            // default.
            EXPECT_EQ(row.read(*manager), (row.rule == Read::G ? row.defaultValue : row.sample))
                << "only in S";
            clear();
            G().set(row.sample, row.key);
            // The mirror case: a getter bound to the standard store must not pick up the suite's
            // value, while SG getters fall through to it.
            EXPECT_EQ(row.read(*manager), (row.rule == Read::S ? row.defaultValue : row.sample))
                << "only in G";
            // Now the stores disagree, the sample in the standard store and the second sample in
            // the suite. SG getters must prefer the standard store.
            S().set(row.sample, row.key);
            G().set(row.sample2, row.key);
            EXPECT_EQ(row.read(*manager), (row.rule == Read::G ? row.sample2 : row.sample)) << "in both";
            EXPECT_TRUE(S().isPresent(row.key) && G().isPresent(row.key)) << "getters never write";
        }
        // The write checks need empty stores again, otherwise the values planted for the reads
        // would pass for the setter's work.
        clear();
        if (!row.write) continue;
        time.advance(60);
        // Taken after the clock has moved and before the setter runs. As virtual time does not
        // pass by itself, the stamp must equal this date exactly.
        auto before = foundation::Date::now();
        row.write(*manager);
        bool inS = row.writes == Writes::both || row.writes == Writes::standardOnly;
        bool inG = row.writes == Writes::both || row.writes == Writes::groupOnly;
        // An absent key reads as an empty optional, so the same comparison proves both that the
        // value arrived where it should and that the other store was left alone.
        EXPECT_EQ(S().objectForKey(row.key), inS ? std::optional(row.sample) : std::nullopt)
            << "standard store";
        EXPECT_EQ(G().objectForKey(row.key), inG ? std::optional(row.sample) : std::nullopt)
            << "shared suite";
        EXPECT_EQ(S().dateForKey(K::useDefaultsSyncKey), row.stamps ? std::optional(before) : std::nullopt)
            << "stamp";
        // The stamp belongs to the standard store only, even when the value itself goes to both
        // stores.
        EXPECT_FALSE(G().isPresent(K::useDefaultsSyncKey));
    }
}

// A focus filter takes part only when two switches agree: the setting's own filter flag and the
// temporary switch. The filter's value is kept under separate keys, so the user's stored choice
// survives while the filter is in force and returns once the temporary switch goes off.
TEST_F(Settings, FocusFilterOverridesThemeAndCurrenciesWhileTheTemporarySwitchIsOn) {
    const auto& favs = KTCurrencyManager::defaultFavouriteCurrencyCodes();
    S().setInteger(0, K::themeModeSelected);
    S().setBool(true, K::filterThemeModeSelected);
    EXPECT_EQ(manager->themeModeSelected(), 0); // no filter value: 0
    // The temporary switch has not been stored yet and reads as on by default, so the filter's 1
    // already wins over the stored 0.
    S().setInteger(1, K::filterValueForThemeModeSelected);
    EXPECT_EQ(manager->themeModeSelected(), 1); // temporary switch absent
    manager->setIsFocusFilterTempEnabled(true);
    EXPECT_EQ(manager->themeModeSelected(), 1);
    manager->setIsFocusFilterTempEnabled(false);
    EXPECT_EQ(manager->themeModeSelected(), 0); // the stored mode again
    manager->setIsFocusFilterTempEnabled(true);

    // Codes that differ from both the defaults and the filter values used below, so each of the
    // three possible sources can be told apart.
    G().setString("JPY", K::inputCurrencyCode);
    G().setString("CHF", K::outputCurrencyCode);
    S().setBool(true, K::filterInputCurrencyCode);
    S().setBool(true, K::filterOutputCurrencyCode);
    EXPECT_EQ(UDM::inputCurrencyCode(), favs.at(1)); // no filter value: the default, not the stored code
    EXPECT_EQ(UDM::outputCurrencyCode(), favs.at(0));
    S().setString("NZD", K::filterValueForInputCurrencyCode);
    S().setString("SEK", K::filterValueForOutputCurrencyCode);
    EXPECT_EQ(UDM::inputCurrencyCode(), "NZD");
    EXPECT_EQ(UDM::outputCurrencyCode(), "SEK");
    // The filter flags and their values are still stored; the temporary switch alone is enough to
    // bring back JPY and CHF.
    manager->setIsFocusFilterTempEnabled(false);
    EXPECT_EQ(UDM::inputCurrencyCode(), "JPY");
    EXPECT_EQ(UDM::outputCurrencyCode(), "CHF");

    // A refresh by self-assignment stores what was read (the filtered mode) and stamps.
    manager->setIsFocusFilterTempEnabled(true);
    time.advance(5);
    // The getter gives the filter's 1 and the setter writes it to both stores, replacing the
    // stored 0. Turning the filter off afterwards would therefore no longer bring the earlier mode
    // back.
    manager->setThemeModeSelected(manager->themeModeSelected());
    EXPECT_EQ(S().integerForKey(K::themeModeSelected), 1);
    EXPECT_EQ(G().integerForKey(K::themeModeSelected), 1);
    EXPECT_EQ(S().dateForKey(K::useDefaultsSyncKey), foundation::Date::now());
}

// Some getters adjust the stored value to the state of the device. A running screen reader forces
// three display settings on, and missing authentication forces the privacy lock off. The
// adjustment happens while reading, so the stored choice is intact when the state changes back.
TEST_F(Settings, ScreenReaderAndCapabilityOverlays) {
    // All three settings are stored as false first, so a true below can come only from the screen
    // reader. Two live in the suite and the modal setting in the standard store.
    for (auto key : {K::isStatusBarHidden, K::isShowCursor})
        G().setBool(false, key);
    S().setBool(false, K::isShowModalFullscreen);
    voiceOver = true;
    EXPECT_TRUE(UDM::isStatusBarHidden());
    EXPECT_TRUE(UDM::isShowCursor());
    EXPECT_TRUE(UDM::isShowModalFullscreen());
    EXPECT_FALSE(G().boolForKey(K::isStatusBarHidden)); // nothing written
    EXPECT_FALSE(S().boolForKey(K::isShowModalFullscreen));
    voiceOver = false;
    EXPECT_FALSE(UDM::isStatusBarHidden());

    S().setBool(true, K::isHidePrivateEnabled);
    canAuthenticate = false;
    // The stored value is true, yet without authentication the lock reads as off.
    EXPECT_FALSE(UDM::isHidePrivateEnabled());
    // The default offered for this key follows the same capability and is worked out again on
    // later calls: false here, true once canAuthenticate is back.
    EXPECT_EQ(manager->mirroredKeyDefaults().at(std::string(K::isHidePrivateEnabled)), PropertyValue(false));
    canAuthenticate = true;
    EXPECT_TRUE(UDM::isHidePrivateEnabled());
    EXPECT_EQ(manager->mirroredKeyDefaults().at(std::string(K::isHidePrivateEnabled)), PropertyValue(true));
}

// A stored value of the wrong type, outside the known range or in a damaged format must not reach
// callers. The getter falls back to a default and leaves the stored value as it was. Each row
// plants one such value in a store its getter reads.
TEST_F(Settings, UnreadableValuesReadAsTheDefault) {
    const auto& favs = KTCurrencyManager::defaultFavouriteCurrencyCodes();
    const auto preset = graphics::Color::hsb(0.43, 0.71, 0.99, 1);
    struct Row {
        std::string_view key;
        // Selects the store to fill: true for the standard store, false for the shared suite. It
        // has to be one the getter consults, or the row would pass without the bad value being
        // looked at.
        bool inStandard;
        PropertyValue stored;
        std::function<PropertyValue()> read;
        PropertyValue expected;
    };
    // A data member cannot be captured by name, so a local copy of the pointer lets the row
    // closures hold the manager without capturing the fixture.
    auto mgr = manager;
    // Numbers are refused just outside their range: 2 and -1 for theme modes, 4 and -1 for the
    // font mode, 4 for the pencil action. Strings must match exactly, so "oneHour " with a
    // trailing space fails. One number inside a list spoils the whole list. Two rows differ: an
    // empty favourites list becomes the locale's currency, USD, and the string "1" counts as true
    // where "maybe" reads as false.
    const std::vector<Row> rows = {
        {K::themeModeSelected, true, PropertyValue(2),
         [mgr] { return PropertyValue(mgr->themeModeSelected()); }, PropertyValue(0)},
        {K::themeModeForExtensionSelected, false, PropertyValue(-1),
         [mgr] { return PropertyValue(mgr->themeModeForExtensionSelected()); }, PropertyValue(0)},
        {K::fontModeSelected, true, PropertyValue(4),
         [mgr] { return PropertyValue(mgr->fontModeSelected()); }, PropertyValue(1)},
        {K::fontModeSelected, true, PropertyValue(-1),
         [mgr] { return PropertyValue(mgr->fontModeSelected()); }, PropertyValue(1)},
        {K::applePencilDoubleTapActionSelected, true, PropertyValue(4),
         [] { return PropertyValue(rawValue(UDM::applePencilDoubleTapActionSelected())); }, PropertyValue(0)},
        {K::updateFrequencySelected, true, PropertyValue("oneHour "),
         [] { return PropertyValue(rawValue(UDM::updateFrequencySelected())); }, PropertyValue("twoHour")},
        {K::currencyDecimalMode, false, PropertyValue("5"),
         [] { return PropertyValue(rawValue(UDM::currencyDecimalMode())); }, PropertyValue("Auto")},
        {K::themeColorSelected, true, PropertyValue("red"),
         [mgr] { return colorData(mgr->themeColorSelected()); }, colorData(preset)},
        {K::themeColorSelected, true, PropertyValue(Data{'V', 'C', 'O', 'L', 1, 0}),
         [mgr] { return colorData(mgr->themeColorSelected()); }, colorData(preset)},
        {K::storedBasicKeypadOrder, true, PropertyValue("ac"),
         [mgr] { return list(mgr->storedBasicKeypadOrder()); }, list(defaultBasicKeypadOrder())},
        {K::storedWindowOrder, true, PropertyValue(PropertyList{PropertyValue("a"), PropertyValue(1)}),
         [mgr] { return list(mgr->storedWindowOrder()); }, list(defaultWindowOrder())},
        {K::storedBookmarkFunctionOrder, true, PropertyValue(3),
         [mgr] { return list(mgr->storedBookmarkFunctionOrder()); }, list(defaultBookmarkFunctionOrder())},
        {K::storedQuickActionOrder, false, PropertyValue(true),
         [mgr] { return list(mgr->storedQuickActionOrder()); }, list(defaultQuickActionOrder())},
        {K::storedWidgetKeypadOrder, false, PropertyValue("x"),
         [] { return list(UDM::storedWidgetKeypadOrder()); }, list(defaultWidgetKeypadOrder())},
        {K::denominationArray, false, PropertyValue(5), [] { return list(UDM::denominationArray()); },
         list(UDM::defaultDenominations())},
        {K::favouriteCurrencies, false, PropertyValue("USD"), [] { return list(UDM::favouriteCurrencies()); },
         list(favs)},
        {K::favouriteCurrencies, false, list({}), [] { return list(UDM::favouriteCurrencies()); },
         list({"USD"})},
        {K::isInputAtBottom, false, PropertyValue("maybe"),
         [mgr] { return PropertyValue(mgr->isInputAtBottom()); }, PropertyValue(false)},
        {K::isInputAtBottom, false, PropertyValue("1"),
         [mgr] { return PropertyValue(mgr->isInputAtBottom()); }, PropertyValue(true)},
    };
    for (const auto& row : rows) {
        // Several rows share a key, so the trace adds the stored value to tell them apart.
        SCOPED_TRACE(std::string(row.key) + " = " + row.stored.serialize());
        clear();
        (row.inStandard ? S() : G()).set(row.stored, row.key);
        EXPECT_EQ(row.read(), row.expected);
        // Reading must not write the default back: the planted value has to be there unchanged
        // afterwards.
        EXPECT_EQ((row.inStandard ? S() : G()).objectForKey(row.key), row.stored) << "nothing repaired";
    }

    // An unreadable colour in the standard store hides a good one in the suite; the custom
    // colour takes the first store that reads.
    clear();
    // For the theme colour the standard store decides as soon as the key is present. Junk there
    // gives the preset, although the suite holds a readable grey.
    S().setString("junk", K::themeColorSelected);
    setColor(G(), graphics::Color{0.2, 0.2, 0.2, 1}, K::themeColorSelected);
    EXPECT_EQ(manager->themeColorSelected(), preset);
    // Same layout, other rule: the custom colour skips the junk and takes the grey from the suite.
    S().setString("junk", K::customThemeColor);
    setColor(G(), graphics::Color{0.2, 0.2, 0.2, 1}, K::customThemeColor);
    EXPECT_EQ(manager->customThemeColor(), (graphics::Color{0.2, 0.2, 0.2, 1}));

    // A colour that cannot be stored keeps the previous one, and the stamp still moves.
    manager->setThemeColorSelected(graphics::Color{0.5, 0.5, 0.5, 1});
    // Moves the clock past the first set, so a stamp equal to the current date can come only from
    // the second one.
    time.advance(10);
    // The NaN component makes this colour impossible to store. The setter leaves the earlier grey
    // in place instead of removing the key or writing damaged data.
    manager->setThemeColorSelected(graphics::Color{std::nan(""), 0, 0, 1});
    EXPECT_EQ(manager->themeColorSelected(), (graphics::Color{0.5, 0.5, 0.5, 1}));
    EXPECT_EQ(S().dateForKey(K::useDefaultsSyncKey), foundation::Date::now());
}

// Suite getters that do more than fetch a value: one is overruled by a second setting, one loses
// precision, and others take their defaults from the current locale.
TEST_F(Settings, SpecialReadersOfTheSuite) {
    G().setString("12+3", K::startingInputValue);
    G().setBool(true, K::isStartWithZero);
    // isStartWithZero wins over a stored starting input. The stored "12+3" is kept and comes back
    // when the switch is off.
    EXPECT_EQ(UDM::startingInputValue(), "0");
    G().setBool(false, K::isStartWithZero);
    EXPECT_EQ(UDM::startingInputValue(), "12+3");

    // 1.1 has no exact binary form, so passing through float changes it slightly and a comparison
    // with the double 1.1 would fail. The other scale factors used here, such as 2.5, -1.0 and
    // 3.0, are exact in both precisions and come back unchanged.
    G().setDouble(1.1, K::fontScaleFactor); // read in single precision
    EXPECT_EQ(manager->fontScaleFactor(), static_cast<double>(1.1f));

    {
        // No separators are stored, so both getters answer from the locale. The Swiss grouping
        // sign is the typographic apostrophe, not the ASCII one, and the two do not compare equal.
        varnel_testing::PinnedLocale swiss("de_CH");
        EXPECT_EQ(UDM::decimalSeparatorSelected(), ".");
        EXPECT_EQ(UDM::groupingSeparatorSelected(), "’");
        // An empty favourites list is replaced by the currency of the current locale: CHF here,
        // USD under the fixture's en_US.
        G().set(list({}), K::favouriteCurrencies);
        EXPECT_EQ(UDM::favouriteCurrencies(), (std::vector<std::string>{"CHF"}));
    }
    {
        // German swaps the two signs of en_US, which shows that both are looked up at each read
        // and not kept from the Swiss block.
        varnel_testing::PinnedLocale german("de_DE");
        EXPECT_EQ(UDM::decimalSeparatorSelected(), ",");
        EXPECT_EQ(UDM::groupingSeparatorSelected(), ".");
    }
}

// Encoded colours are accepted only with the exact length and the expected leading bytes; anything
// else decodes to an empty optional. The colour getters rely on that to notice unreadable data and
// fall back.
TEST_F(Settings, ColourDataHasOneExactShape) {
    // All four numbers are exact binary fractions, so equality after the round trip is not blurred
    // by rounding. 1.25 and -0.5 lie outside 0 to 1 and must not be clamped.
    graphics::Color c{1.25, -0.5, 0.125, 0.75}; // extended range survives
    auto data = encodeColor(c);
    EXPECT_EQ(decodeColor(data), c);
    // One extra byte at the end is enough for a refusal; trailing data is not ignored.
    auto longer = data;
    longer.push_back(0);
    EXPECT_FALSE(decodeColor(longer));
    auto shorter = Data(data.begin(), data.end() - 1);
    EXPECT_FALSE(decodeColor(shorter));
    auto otherTag = data;
    // The length stays right and just the first byte changes, so the refusal comes from the tag
    // alone.
    otherTag[0] = 'X';
    EXPECT_FALSE(decodeColor(otherTag));
    EXPECT_FALSE(decodeColor(Data{}));
}

// Observers are called on each set of an observable property, even when the value stays the same,
// and not for the class-level setters.
TEST_F(Settings, PropertiesNotifyOnEverySetAndAccessorsNever) {
    int theme = 0, keypad = 0, scale = 0;
    // The returned tokens are kept in locals for the rest of the test, as the subscription is
    // ended through them.
    auto t1 = manager->observe(UDM::Property::themeModeSelected, [&] { ++theme; });
    auto t2 = manager->observe(UDM::Property::storedBasicKeypadOrder, [&] { ++keypad; });
    auto t3 = manager->observe(UDM::Property::fontScaleFactor, [&] {
        ++scale;
        EXPECT_EQ(manager->fontScaleFactor(), 3.0); // written before observers hear of it
    });
    // Setting the mode to what it already is counts as the first notification and the change to 1
    // as the second, hence the 2 expected below.
    manager->setThemeModeSelected(manager->themeModeSelected()); // unchanged value
    manager->setThemeModeSelected(1);
    manager->setStoredBasicKeypadOrder(manager->storedBasicKeypadOrder());
    manager->setFontScaleFactor(3.0);
    // These two go through class-level setters and must leave the three counters alone.
    UDM::setIsHapticEnabled(false);
    UDM::setInputCurrencyCode("EUR");
    EXPECT_EQ(theme, 2);
    EXPECT_EQ(keypad, 1);
    EXPECT_EQ(scale, 1);
    // After cancelling, a further set still stores the value but no longer reaches this observer,
    // so the count stays at 2.
    t1.cancel();
    manager->setThemeModeSelected(0);
    EXPECT_EQ(theme, 2);
    EXPECT_EQ(UDM::keyOf(UDM::Property::isCurrencySmartRoundingEnabled), "isCurrencySmartRoundingEnabled");
    EXPECT_EQ(UDM::propertyNamed("storedWindowOrder"), UDM::Property::storedWindowOrder);
    // inputCurrencyCode is a valid settings key but not an observable property, so the lookup by
    // name finds nothing.
    EXPECT_FALSE(UDM::propertyNamed("inputCurrencyCode"));
}

// Writes to both stores normally go with a stamp; this path leaves it out. The value equals the
// getter's default, so the test inspects the stored objects directly, as a getter could not tell a
// stored false from a missing one.
TEST_F(Settings, DirectWritersOfBothStoresLeaveTheStamp) {
    manager->writeBothWithoutStamp(PropertyValue(false), K::isAccessFromSafariExtension);
    EXPECT_EQ(S().objectForKey(K::isAccessFromSafariExtension), PropertyValue(false));
    EXPECT_EQ(G().objectForKey(K::isAccessFromSafariExtension), PropertyValue(false));
    EXPECT_FALSE(S().isPresent(K::useDefaultsSyncKey));
}

// Registration makes every synced key present in the standard store and none in the suite. Getters
// bound to the suite therefore do not see the registered values and go on using their own
// defaults.
TEST_F(Settings, RegisteredMirroredDefaultsArePresentOnlyInTheStandardStore) {
    manager->registerMirroredKeyDefaults();
    for (const auto& key : iCloudSyncedKeys()) {
        EXPECT_TRUE(S().isPresent(key)) << key;
        EXPECT_FALSE(G().isPresent(key)) << key;
    }
    EXPECT_EQ(S().stringArrayForKey(K::storedQuickActionOrder), defaultQuickActionOrder());
    // This getter reads the suite, which is still empty, so the list comes from its own fallback.
    // Both sources have to agree, or the setting would differ depending on the store asked.
    EXPECT_EQ(manager->storedQuickActionOrder(), defaultQuickActionOrder());
    EXPECT_FALSE(manager->isInputAtBottom());
    // Registered as an empty dictionary, which is not the same as a missing value.
    EXPECT_EQ(S().dictionaryForKey(K::websiteExtensionAutoConvert), foundation::PropertyDictionary{});
}

// A forked child writes the suite while the parent's manager stays open. The parent must then read
// the new value without being rebuilt, so a value it read earlier may not be served again from
// memory.
TEST_F(Settings, AnotherProcessWritingTheSuiteIsSeenOnTheNextRead) {
    // Reading first gives the parent a chance to hold on to the old value. The check that it is
    // not JPY keeps the last comparison meaningful, since otherwise it would hold without any
    // write by the child.
    const auto before = UDM::inputCurrencyCode();
    ASSERT_NE(before, "JPY");
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Another executable of the app group: its own standard store, the same suite.
        auto other = UDM::makeFresh();
        // The child reports through its exit status, because a failed expectation in its copy of
        // the test program would not be counted by the parent. It leaves with _exit, so neither
        // the copied fixture's destructors nor the remaining tests run in the child.
        other->setString("JPY", K::inputCurrencyCode);
        ::_exit(other->readInputCurrencyCode() == "JPY" ? 0 : 1);
    }
    // Waiting for the child to end ensures that its write is finished before the parent reads.
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child killed by a signal has no exit status to look at, so a normal exit is required
    // before the status counts.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(UDM::inputCurrencyCode(), "JPY");
}
