/*
 * Reads and writes the app's settings across two stores, a standard one and one shared by the app
 * group. Readers turn absent or unusable values into defaults, and each has its own rule for which
 * store to ask: standard, group, or standard before group. Typical setters write the group store,
 * then the standard store, then a time stamp. The observable properties also notify their
 * observers after the write, while the static accessors forward to the shared instance and notify
 * nobody.
 */
#include "app/preferences/UserDefaultsManager.hpp"

#include <array>

#include "app/preferences/Device.hpp"
#include "app/preferences/SettingsKeys.hpp"
#include "packages/rates/KTCurrencyManager.hpp"
#include "platform/foundation/Locale.hpp"
#include "platform/foundation/Shared.hpp"

using foundation::Defaults;
using foundation::PropertyValue;
namespace K = SettingsKey;

namespace {

// The first preset theme colour.
graphics::Color defaultThemeColor() {
    return graphics::Color::hsb(0.43, 0.71, 0.99, 1);
}

// Indexed by the number of a Property, so the order must follow that enum's declaration. Removing
// a key without lowering the 14 still compiles and leaves an empty name at the end. The size also
// sets how many observer lists the constructor makes.
constexpr std::array<std::string_view, 14> kPropertyKeys = {K::isFocusFilterEnabled,
                                                            K::isFocusFilterTempEnabled,
                                                            K::themeModeSelected,
                                                            K::themeModeForExtensionSelected,
                                                            K::themeColorSelected,
                                                            K::customThemeColor,
                                                            K::fontModeSelected,
                                                            K::isInputAtBottom,
                                                            K::fontScaleFactor,
                                                            K::storedBasicKeypadOrder,
                                                            K::storedQuickActionOrder,
                                                            K::storedWindowOrder,
                                                            K::storedBookmarkFunctionOrder,
                                                            K::isCurrencySmartRoundingEnabled};

} // namespace

// MARK: - Instances

std::string_view UserDefaultsManager::keyOf(Property property) {
    return kPropertyKeys[static_cast<std::size_t>(property)];
}

// Gives none for a key that is stored but not observable, such as isHapticEnabled.
std::optional<UserDefaultsManager::Property> UserDefaultsManager::propertyNamed(std::string_view key) {
    for (std::size_t i = 0; i < kPropertyKeys.size(); ++i) {
        if (kPropertyKeys[i] == key) return static_cast<Property>(i);
    }
    return std::nullopt;
}

// One observer list is made per property key, which keeps the unchecked indexing in observe() and
// notify() in range.
UserDefaultsManager::UserDefaultsManager(std::shared_ptr<Defaults> standard, std::shared_ptr<Defaults> group,
                                         SettingsEnvironment environment)
    : standard_(std::move(standard)), group_(std::move(group)), environment_(std::move(environment)),
      observers_(kPropertyKeys.size()) {}

UserDefaultsManager& UserDefaultsManager::shared() {
    return foundation::Shared<UserDefaultsManager>::ref();
}

std::shared_ptr<UserDefaultsManager> UserDefaultsManager::makeShared() {
    return std::make_shared<UserDefaultsManager>(Defaults::standard(),
                                                 Defaults::openSuite(foundation::kAppGroupIdentifier));
}

// Builds a separate instance on openStandard() instead of Defaults::standard(). It does not become
// the shared one, so the static accessors keep answering from shared().
std::shared_ptr<UserDefaultsManager> UserDefaultsManager::makeFresh(SettingsEnvironment environment) {
    return std::make_shared<UserDefaultsManager>(Defaults::openStandard(),
                                                 Defaults::openSuite(foundation::kAppGroupIdentifier),
                                                 std::move(environment));
}

// The callback receives no value; an observer reads the property again to learn what it is now.
foundation::ObservationToken UserDefaultsManager::observe(Property property, std::function<void()> callback) {
    return observers_[static_cast<std::size_t>(property)].add(std::move(callback));
}

// Setters call this after the stores are written, so a callback that reads back finds the new
// state. Nothing compares old and new, so setting the same value again notifies as well.
void UserDefaultsManager::notify(Property property) const {
    observers_[static_cast<std::size_t>(property)].notify();
}

// MARK: - Read rules

bool UserDefaultsManager::voiceOverRunning() const {
    // This desktop has no screen-reader query of its own.
    return environment_.isVoiceOverRunning ? environment_.isVoiceOverRunning() : false;
}

// A check supplied by the environment decides alone; the device queries run only without one, and
// any single method is enough.
bool UserDefaultsManager::deviceCanAuthenticate() const {
    if (environment_.canAuthenticate) return environment_.canAuthenticate();
    return hasTouchID() || hasFaceID() || hasDevicePasscode();
}

namespace {
// One read: the presence test and the boolean conversion on the same value.
bool boolOr(const Defaults& store, std::string_view key, bool absent) {
    // The absent default covers a missing key only. A stored value that does not convert to a
    // boolean reads false, even for settings that are on by default.
    auto v = store.objectForKey(key);
    return v ? v->boolValue().value_or(false) : absent;
}
} // namespace

bool UserDefaultsManager::standardBool(std::string_view key) const {
    return boolOr(*standard_, key, false);
}
bool UserDefaultsManager::standardBoolDefaultTrue(std::string_view key) const {
    return boolOr(*standard_, key, true);
}
bool UserDefaultsManager::groupBool(std::string_view key) const {
    return boolOr(*group_, key, false);
}
bool UserDefaultsManager::groupBoolDefaultTrue(std::string_view key) const {
    return boolOr(*group_, key, true);
}

// A running screen reader forces the setting on before the store is looked at, so a stored false
// is overruled but not erased.
bool UserDefaultsManager::groupBoolOnForVoiceOver(std::string_view key) const {
    if (voiceOverRunning()) return true;
    return groupBoolDefaultTrue(key);
}

// The group store is asked only when the standard store has nothing under the key. A standard
// value of the wrong type still wins here, and the caller then falls to its default without trying
// the group.
std::optional<PropertyValue> UserDefaultsManager::standardThenGroup(std::string_view key) const {
    if (auto v = standard_->objectForKey(key)) return v;
    return group_->objectForKey(key);
}

// The fallback serves both a missing key and a value that is not a list of strings. A stored empty
// list is neither and comes back empty.
std::vector<std::string> UserDefaultsManager::storedList(const Defaults& store, std::string_view key,
                                                         const std::vector<std::string>& fallback) const {
    auto v = store.objectForKey(key);
    if (!v) return fallback;
    if (auto list = v->stringList()) return *list;
    return fallback;
}

// None means that no filter applies and the caller goes on to the ordinary setting. The filter
// needs its own switch on and the temporary flag not turned off; that flag counts as on when
// absent.
std::optional<int> UserDefaultsManager::focusFilterThemeMode() const {
    if (!standardBool(K::filterThemeModeSelected) || !isFocusFilterTempEnabled()) return std::nullopt;
    auto v = standard_->objectForKey(K::filterValueForThemeModeSelected);
    // With the filter active, a missing or unreadable value still overrides the user's choice,
    // with mode 0.
    return v ? static_cast<int>(v->integerValue().value_or(0)) : 0;
}

// Follows the same two conditions as focusFilterThemeMode(). When the filter is active but names
// no currency, the entry at defaultIndex of the default favourites is used; at() throws if that
// list is too short.
std::optional<std::string> UserDefaultsManager::focusFilterCurrency(std::string_view switchKey,
                                                                    std::string_view valueKey,
                                                                    std::size_t defaultIndex) const {
    if (!standardBool(switchKey) || !isFocusFilterTempEnabled()) return std::nullopt;
    if (auto code = standard_->stringForKey(valueKey)) return code;
    return KTCurrencyManager::defaultFavouriteCurrencyCodes().at(defaultIndex);
}

// MARK: - Write rules

void UserDefaultsManager::stamp() {
    // The stamp lives in the standard store alone and records the time of the latest stamped
    // write, not which key changed.
    standard_->set(PropertyValue(foundation::Date::now()), K::useDefaultsSyncKey);
}

// The stamp goes last, so both stores already hold the value when it moves. Writing both matters
// because readers differ in the store they ask: a value put in one only would be missed by some of
// them.
void UserDefaultsManager::writeBothWithStamp(const PropertyValue& value, std::string_view key) {
    group_->set(value, key);
    standard_->set(value, key);
    stamp();
}

// For a change that has to reach both stores without counting as a new stamped write.
void UserDefaultsManager::writeBothWithoutStamp(const PropertyValue& value, std::string_view key) {
    group_->set(value, key);
    standard_->set(value, key);
}

void UserDefaultsManager::setBool(bool value, std::string_view key) {
    writeBothWithStamp(PropertyValue(value), key);
}
void UserDefaultsManager::setInteger(std::int64_t value, std::string_view key) {
    writeBothWithStamp(PropertyValue(value), key);
}
void UserDefaultsManager::setString(const std::string& value, std::string_view key) {
    writeBothWithStamp(PropertyValue(value), key);
}
void UserDefaultsManager::setStringArray(const std::vector<std::string>& value, std::string_view key) {
    writeBothWithStamp(PropertyValue(value), key);
}

// The leading :: selects the free function that stores a colour; without it the name would find
// this member instead. The standard store is written only after the group store has accepted the
// colour.
void UserDefaultsManager::setColor(const graphics::Color& value, std::string_view key) {
    // A colour that cannot be stored leaves the previous one; the stamp still moves.
    if (::setColor(*group_, value, key)) ::setColor(*standard_, value, key);
    stamp();
}

// Writes the standard store alone and leaves the stamp where it is. The two Focus filter flags use
// this path, and their readers ask the same store.
void UserDefaultsManager::setStandardBool(bool value, std::string_view key) {
    standard_->setBool(value, key);
}

// MARK: - Observable properties

bool UserDefaultsManager::isFocusFilterEnabled() const {
    return standardBool(K::isFocusFilterEnabled);
}
void UserDefaultsManager::setIsFocusFilterEnabled(bool value) {
    setStandardBool(value, K::isFocusFilterEnabled);
    notify(Property::isFocusFilterEnabled);
}

// On when absent, so a Focus filter takes effect as soon as its own switch is set, unless this
// flag has been stored as false.
bool UserDefaultsManager::isFocusFilterTempEnabled() const {
    return standardBoolDefaultTrue(K::isFocusFilterTempEnabled);
}
void UserDefaultsManager::setIsFocusFilterTempEnabled(bool value) {
    setStandardBool(value, K::isFocusFilterTempEnabled);
    notify(Property::isFocusFilterTempEnabled);
}

// An active Focus filter comes first, then the standard store, then the group store, then 0. The
// result is always 0 or 1: a stored 2 reads as 0.
int UserDefaultsManager::themeModeSelected() const {
    // A stored mode stays 64 bits wide until it is compared: 4294967297 cut to a 32-bit int would
    // become 1, whereas here it gives 0.
    std::int64_t mode;
    if (auto filtered = focusFilterThemeMode())
        mode = *filtered;
    else if (auto v = standardThenGroup(K::themeModeSelected))
        mode = v->integerValue().value_or(0);
    else
        mode = 0;
    return mode == 1 ? 1 : 0;
}
// The value is stored unchecked, since the getter reduces it to 0 or 1. While a Focus filter sets
// the mode, the getter keeps returning the filter's mode and the stored one shows once the filter
// ends.
void UserDefaultsManager::setThemeModeSelected(int value) {
    setInteger(value, K::themeModeSelected);
    notify(Property::themeModeSelected);
}

// The Focus filter has no say here, unlike in themeModeSelected().
int UserDefaultsManager::themeModeForExtensionSelected() const {
    auto v = standardThenGroup(K::themeModeForExtensionSelected);
    std::int64_t mode = v ? v->integerValue().value_or(0) : 0;
    return mode == 1 ? 1 : 0;
}
void UserDefaultsManager::setThemeModeForExtensionSelected(int value) {
    setInteger(value, K::themeModeForExtensionSelected);
    notify(Property::themeModeForExtensionSelected);
}

// The first store holding the key decides. If its value is not data or does not decode, the
// default colour is returned and the other store is not tried.
graphics::Color UserDefaultsManager::themeColorSelected() const {
    auto v = standardThenGroup(K::themeColorSelected);
    if (!v || !v->data()) return defaultThemeColor();
    return decodeColor(*v->data()).value_or(defaultThemeColor());
}
void UserDefaultsManager::setThemeColorSelected(const graphics::Color& value) {
    setColor(value, K::themeColorSelected);
    notify(Property::themeColorSelected);
}

// Each store is tried for a usable colour in turn, so the group's colour can serve when the
// standard store yields none. Opaque black is the last resort.
graphics::Color UserDefaultsManager::customThemeColor() const {
    if (auto c = colorForKey(*standard_, K::customThemeColor)) return *c;
    if (auto c = colorForKey(*group_, K::customThemeColor)) return *c;
    return graphics::Color{0, 0, 0, 1};
}
void UserDefaultsManager::setCustomThemeColor(const graphics::Color& value) {
    setColor(value, K::customThemeColor);
    notify(Property::customThemeColor);
}

// Absent gives 1, and so does a number outside 0 to 3, such as 7. A stored value that is not a
// number becomes 0, which is in range and is returned as 0.
int UserDefaultsManager::fontModeSelected() const {
    auto v = standardThenGroup(K::fontModeSelected);
    if (!v) return 1;
    auto mode = v->integerValue().value_or(0);
    return (mode >= 0 && mode <= 3) ? static_cast<int>(mode) : 1;
}
void UserDefaultsManager::setFontModeSelected(int value) {
    setInteger(value, K::fontModeSelected);
    notify(Property::fontModeSelected);
}

bool UserDefaultsManager::isInputAtBottom() const {
    return groupBool(K::isInputAtBottom);
}
void UserDefaultsManager::setIsInputAtBottom(bool value) {
    setBool(value, K::isInputAtBottom);
    notify(Property::isInputAtBottom);
}

double UserDefaultsManager::fontScaleFactor() const {
    return static_cast<double>(group_->floatForKey(K::fontScaleFactor));
}
// Goes to the group store only and moves no stamp, unlike the neighbouring setters. The getter
// reads that same store, so it still sees the change.
void UserDefaultsManager::setFontScaleFactor(double value) {
    group_->setDouble(value, K::fontScaleFactor);
    notify(Property::fontScaleFactor);
}

// Read from the standard store although the setter writes both. The window and bookmark orders
// follow the same rule.
std::vector<std::string> UserDefaultsManager::storedBasicKeypadOrder() const {
    return storedList(*standard_, K::storedBasicKeypadOrder, defaultBasicKeypadOrder());
}
void UserDefaultsManager::setStoredBasicKeypadOrder(const std::vector<std::string>& value) {
    setStringArray(value, K::storedBasicKeypadOrder);
    notify(Property::storedBasicKeypadOrder);
}

// This order is read from the group store, so a write to the standard store alone would not show
// here.
std::vector<std::string> UserDefaultsManager::storedQuickActionOrder() const {
    return storedList(*group_, K::storedQuickActionOrder, defaultQuickActionOrder());
}
void UserDefaultsManager::setStoredQuickActionOrder(const std::vector<std::string>& value) {
    setStringArray(value, K::storedQuickActionOrder);
    notify(Property::storedQuickActionOrder);
}

std::vector<std::string> UserDefaultsManager::storedWindowOrder() const {
    return storedList(*standard_, K::storedWindowOrder, defaultWindowOrder());
}
void UserDefaultsManager::setStoredWindowOrder(const std::vector<std::string>& value) {
    setStringArray(value, K::storedWindowOrder);
    notify(Property::storedWindowOrder);
}

std::vector<std::string> UserDefaultsManager::storedBookmarkFunctionOrder() const {
    return storedList(*standard_, K::storedBookmarkFunctionOrder, defaultBookmarkFunctionOrder());
}
void UserDefaultsManager::setStoredBookmarkFunctionOrder(const std::vector<std::string>& value) {
    setStringArray(value, K::storedBookmarkFunctionOrder);
    notify(Property::storedBookmarkFunctionOrder);
}

// On when absent. The static isCurrencyRoundingEnabled() is a different setting with its own key
// and is not observable.
bool UserDefaultsManager::isCurrencySmartRoundingEnabled() const {
    return groupBoolDefaultTrue(K::isCurrencySmartRoundingEnabled);
}
void UserDefaultsManager::setIsCurrencySmartRoundingEnabled(bool value) {
    setBool(value, K::isCurrencySmartRoundingEnabled);
    notify(Property::isCurrencySmartRoundingEnabled);
}

// MARK: - Instance readers behind the class-level accessors

bool UserDefaultsManager::readIsShowModalFullscreen() const {
    // A running screen reader forces full screen; the stored choice is untouched and counts again
    // once it stops.
    return voiceOverRunning() || standardBool(K::isShowModalFullscreen);
}

// Without a way to authenticate the answer is false whatever is stored. The stored choice remains,
// and applies again when the device can authenticate; with nothing stored it is then true.
bool UserDefaultsManager::readIsHidePrivateEnabled() const {
    if (!deviceCanAuthenticate()) return false;
    return standardBoolDefaultTrue(K::isHidePrivateEnabled);
}

// Stored as the mode's raw text. A missing key, a value that is not text and an unknown name all
// end in auto_.
KTCurrencyDecimal UserDefaultsManager::readCurrencyDecimalMode() const {
    auto v = standardThenGroup(K::currencyDecimalMode);
    if (v && v->string()) {
        if (auto mode = currency_decimal::fromRawValue(*v->string())) return *mode;
    }
    return KTCurrencyDecimal::auto_;
}

// A name that matches no interval, like a missing one, gives twoHour, so renaming a raw value
// would turn saved choices into two hours.
UpdateFrequency UserDefaultsManager::readUpdateFrequencySelected() const {
    auto v = standardThenGroup(K::updateFrequencySelected);
    if (v && v->string()) {
        if (auto f = updateFrequencyFromRawValue(*v->string())) return *f;
    }
    return UpdateFrequency::twoHour;
}

// A value that is not a number is tried as raw value 0. Only a missing key or a number without a
// matching action reaches swapCurrencies.
APDoubleTap UserDefaultsManager::readApplePencilDoubleTapActionSelected() const {
    auto v = standardThenGroup(K::applePencilDoubleTapActionSelected);
    if (v) {
        if (auto action = apDoubleTapFromRawValue(v->integerValue().value_or(0))) return *action;
    }
    return APDoubleTap::swapCurrencies;
}

// An active Focus filter comes first, then the group store, then the second default favourite. The
// output currency falls back to the first one, so the two fallbacks take different entries of the
// list.
std::string UserDefaultsManager::readInputCurrencyCode() const {
    if (auto code = focusFilterCurrency(K::filterInputCurrencyCode, K::filterValueForInputCurrencyCode, 1))
        return *code;
    if (auto code = group_->stringForKey(K::inputCurrencyCode)) return *code;
    return KTCurrencyManager::defaultFavouriteCurrencyCodes().at(1);
}

std::string UserDefaultsManager::readOutputCurrencyCode() const {
    if (auto code = focusFilterCurrency(K::filterOutputCurrencyCode, K::filterValueForOutputCurrencyCode, 0))
        return *code;
    if (auto code = group_->stringForKey(K::outputCurrencyCode)) return *code;
    return KTCurrencyManager::defaultFavouriteCurrencyCodes().at(0);
}

// A missing list and an emptied one are treated differently. Missing or unusable gives the default
// favourites; a stored empty list gives the single currency of the current locale, and the
// defaults only if the locale names none.
std::vector<std::string> UserDefaultsManager::readFavouriteCurrencies() const {
    auto v = group_->objectForKey(K::favouriteCurrencies);
    auto list = v ? v->stringList() : std::nullopt;
    if (!list) return KTCurrencyManager::defaultFavouriteCurrencyCodes();
    if (!list->empty()) return *list;
    if (auto code = foundation::Locale::current().currencyCode(); code && !code->empty()) return {*code};
    return KTCurrencyManager::defaultFavouriteCurrencyCodes();
}

// A stored separator is returned as it stands. Only the locale's own is tested for being empty,
// with a point as the substitute.
std::string UserDefaultsManager::readDecimalSeparatorSelected() const {
    if (auto s = group_->stringForKey(K::decimalSeparatorSelected)) return *s;
    auto s = foundation::Locale::current().decimalSeparator();
    return s.empty() ? "." : s;
}

// Same order as for the decimal separator, with a comma when the locale has no grouping separator.
std::string UserDefaultsManager::readGroupingSeparatorSelected() const {
    if (auto s = group_->stringForKey(K::groupingSeparatorSelected)) return *s;
    auto s = foundation::Locale::current().groupingSeparator();
    return s.empty() ? "," : s;
}

// The start-with-zero switch wins over a stored starting value: with the switch on and "100"
// stored the result is "0". It is also "0" when nothing is stored.
std::string UserDefaultsManager::readStartingInputValue() const {
    if (group_->boolForKey(K::isStartWithZero)) return "0";
    return group_->stringForKey(K::startingInputValue).value_or("0");
}

// The list is made on the first call and lives until the program ends, so the reference may be
// kept.
const std::vector<std::string>& UserDefaultsManager::defaultDenominations() {
    static const std::vector<std::string> list = {"1", "2", "5", "10", "20", "50", "100", "200", "500"};
    return list;
}

std::vector<std::string> UserDefaultsManager::readDenominationArray() const {
    return storedList(*group_, K::denominationArray, defaultDenominations());
}

std::vector<std::string> UserDefaultsManager::readStoredWidgetKeypadOrder() const {
    return storedList(*group_, K::storedWidgetKeypadOrder, defaultWidgetKeypadOrder());
}

// The authentication state is evaluated when the dictionary is built, so the hide-private entry is
// a snapshot. The four website extension keys start as empty dictionaries, not as absent values.
foundation::PropertyDictionary UserDefaultsManager::mirroredKeyDefaults() const {
    foundation::PropertyDictionary d;
    d.emplace(K::isInputAtBottom, PropertyValue(false));
    d.emplace(K::isHidePrivateEnabled, PropertyValue(deviceCanAuthenticate()));
    d.emplace(K::storedBasicKeypadOrder, PropertyValue(defaultBasicKeypadOrder()));
    d.emplace(K::storedWidgetKeypadOrder, PropertyValue(defaultWidgetKeypadOrder()));
    d.emplace(K::storedQuickActionOrder, PropertyValue(defaultQuickActionOrder()));
    d.emplace(K::storedWindowOrder, PropertyValue(defaultWindowOrder()));
    d.emplace(K::storedBookmarkFunctionOrder, PropertyValue(defaultBookmarkFunctionOrder()));
    d.emplace(K::favouriteCurrencies, PropertyValue(KTCurrencyManager::defaultFavouriteCurrencyCodes()));
    d.emplace(K::defaultWebAutoConvertValue, PropertyValue(false));
    for (auto key : {K::websiteExtensionRegionIdentifier, K::websiteExtensionInputCurrency,
                     K::websiteExtensionOutputCurrency, K::websiteExtensionAutoConvert})
        d.emplace(key, PropertyValue(foundation::PropertyDictionary{}));
    return d;
}

// Only the standard store receives these defaults. A passcode added later changes the registered
// hide-private value only when this runs again, though readIsHidePrivateEnabled() checks the
// device on each read.
void UserDefaultsManager::registerMirroredKeyDefaults() {
    standard_->registerDefaults(mirroredKeyDefaults());
}

// MARK: - Class-level accessors

bool UserDefaultsManager::isAccessFromSafariExtension() {
    // The flags from here to the Focus filter switches are read from the standard store and are
    // off when absent.
    return shared().standardBool(K::isAccessFromSafariExtension);
}
bool UserDefaultsManager::isBlackModeEnabled() {
    return shared().standardBool(K::isBlackModeEnabled);
}
// Writes both stores and moves the stamp, although the getter asks only the standard one. The key
// is not among the observable properties, so no observer hears of the change.
void UserDefaultsManager::setIsBlackModeEnabled(bool value) {
    shared().setBool(value, K::isBlackModeEnabled);
}
bool UserDefaultsManager::mysticGreenTintEnabled() {
    return shared().standardBool(K::mysticGreenTintEnabled);
}
bool UserDefaultsManager::followSystemDarkModeEnabled() {
    return shared().standardBool(K::followSystemDarkModeEnabled);
}
bool UserDefaultsManager::isApplePencilCustomised() {
    return shared().standardBool(K::isApplePencilCustomised);
}
void UserDefaultsManager::setIsApplePencilCustomised(bool value) {
    shared().setBool(value, K::isApplePencilCustomised);
}
bool UserDefaultsManager::is3DTouchHelpHidden() {
    return shared().standardBool(K::is3DTouchHelpHidden);
}
void UserDefaultsManager::setIs3DTouchHelpHidden(bool value) {
    shared().setBool(value, K::is3DTouchHelpHidden);
}
// Reports the switch alone. Whether the filter really applies also depends on
// isFocusFilterTempEnabled(), which focusFilterThemeMode() checks.
bool UserDefaultsManager::filterThemeModeSelected() {
    return shared().standardBool(K::filterThemeModeSelected);
}
// A yes or no despite the name: it tells whether the filter sets the input currency. The code
// itself comes from inputCurrencyCode().
bool UserDefaultsManager::filterInputCurrencyCode() {
    return shared().standardBool(K::filterInputCurrencyCode);
}
bool UserDefaultsManager::filterOutputCurrencyCode() {
    return shared().standardBool(K::filterOutputCurrencyCode);
}

// On until stored otherwise, read from the standard store; the colour sync with the watch behaves
// alike.
bool UserDefaultsManager::isHapticEnabled() {
    return shared().standardBoolDefaultTrue(K::isHapticEnabled);
}
void UserDefaultsManager::setIsHapticEnabled(bool value) {
    shared().setBool(value, K::isHapticEnabled);
}
bool UserDefaultsManager::syncColorWithWatchEnabled() {
    return shared().standardBoolDefaultTrue(K::syncColorWithWatchEnabled);
}
void UserDefaultsManager::setSyncColorWithWatchEnabled(bool value) {
    shared().setBool(value, K::syncColorWithWatchEnabled);
}

// From here to isTotalsByInput() the group store is asked and a missing key means off, so a value
// written only to the standard store has no effect.
bool UserDefaultsManager::isiCloudSyncEnabled() {
    return shared().groupBool(K::isiCloudSyncEnabled);
}
bool UserDefaultsManager::isWelcomeScreenShowed() {
    return shared().groupBool(K::isWelcomeScreenShowed);
}
bool UserDefaultsManager::showCustomRate() {
    return shared().groupBool(K::showCustomRate);
}
bool UserDefaultsManager::showTaxValue() {
    return shared().groupBool(K::showTaxValue);
}
bool UserDefaultsManager::isStartWithZero() {
    return shared().groupBool(K::isStartWithZero);
}
bool UserDefaultsManager::isTotalsByInput() {
    return shared().groupBool(K::isTotalsByInput);
}

// Still the group store, but this setting, the bookmark total and the automatic scan mode are on
// when absent.
bool UserDefaultsManager::isCurrencyRoundingEnabled() {
    return shared().groupBoolDefaultTrue(K::isCurrencyRoundingEnabled);
}
void UserDefaultsManager::setIsCurrencyRoundingEnabled(bool value) {
    shared().setBool(value, K::isCurrencyRoundingEnabled);
}
bool UserDefaultsManager::isBookmarkTotalViewShown() {
    return shared().groupBoolDefaultTrue(K::isBookmarkTotalViewShown);
}
bool UserDefaultsManager::isScanModeAuto() {
    return shared().groupBoolDefaultTrue(K::isScanModeAuto);
}

// True whenever a screen reader runs; otherwise the group store decides, with true for a missing
// key. isShowCursor() uses the same rule.
bool UserDefaultsManager::isStatusBarHidden() {
    return shared().groupBoolOnForVoiceOver(K::isStatusBarHidden);
}
bool UserDefaultsManager::isShowCursor() {
    return shared().groupBoolOnForVoiceOver(K::isShowCursor);
}
bool UserDefaultsManager::isShowModalFullscreen() {
    return shared().readIsShowModalFullscreen();
}
// Stores the choice even while a screen reader forces the getter to true, so a false set then
// shows only after the reader stops.
void UserDefaultsManager::setIsShowModalFullscreen(bool value) {
    shared().setBool(value, K::isShowModalFullscreen);
}
bool UserDefaultsManager::isHidePrivateEnabled() {
    return shared().readIsHidePrivateEnabled();
}
// A true stored on a device that cannot authenticate is kept, but the getter goes on returning
// false until it can.
void UserDefaultsManager::setIsHidePrivateEnabled(bool value) {
    shared().setBool(value, K::isHidePrivateEnabled);
}

KTCurrencyDecimal UserDefaultsManager::currencyDecimalMode() {
    return shared().readCurrencyDecimalMode();
}
// The raw text is what is stored, and the reader accepts only names that fromRawValue() knows.
void UserDefaultsManager::setCurrencyDecimalMode(KTCurrencyDecimal value) {
    shared().setString(rawValue(value), K::currencyDecimalMode);
}
UpdateFrequency UserDefaultsManager::updateFrequencySelected() {
    return shared().readUpdateFrequencySelected();
}
void UserDefaultsManager::setUpdateFrequencySelected(UpdateFrequency value) {
    shared().setString(rawValue(value), K::updateFrequencySelected);
}
APDoubleTap UserDefaultsManager::applePencilDoubleTapActionSelected() {
    return shared().readApplePencilDoubleTapActionSelected();
}
// Stored as an integer, unlike the decimal mode and the update frequency, which are stored as
// text.
void UserDefaultsManager::setApplePencilDoubleTapActionSelected(APDoubleTap value) {
    shared().setInteger(rawValue(value), K::applePencilDoubleTapActionSelected);
}

std::string UserDefaultsManager::inputCurrencyCode() {
    return shared().readInputCurrencyCode();
}
// Changes the user's own currency only. While a Focus filter supplies the input currency, the
// getter keeps returning the filter's code. The output currency behaves the same way.
void UserDefaultsManager::setInputCurrencyCode(const std::string& value) {
    shared().setString(value, K::inputCurrencyCode);
}
std::string UserDefaultsManager::outputCurrencyCode() {
    return shared().readOutputCurrencyCode();
}
void UserDefaultsManager::setOutputCurrencyCode(const std::string& value) {
    shared().setString(value, K::outputCurrencyCode);
}
std::vector<std::string> UserDefaultsManager::favouriteCurrencies() {
    return shared().readFavouriteCurrencies();
}
// Storing an empty list does not make the next read empty: it returns the locale's currency, or
// the default favourites if there is none.
void UserDefaultsManager::setFavouriteCurrencies(const std::vector<std::string>& value) {
    shared().setStringArray(value, K::favouriteCurrencies);
}
std::string UserDefaultsManager::decimalSeparatorSelected() {
    return shared().readDecimalSeparatorSelected();
}
std::string UserDefaultsManager::groupingSeparatorSelected() {
    return shared().readGroupingSeparatorSelected();
}
std::string UserDefaultsManager::startingInputValue() {
    return shared().readStartingInputValue();
}
std::vector<std::string> UserDefaultsManager::denominationArray() {
    return shared().readDenominationArray();
}
std::vector<std::string> UserDefaultsManager::storedWidgetKeypadOrder() {
    return shared().readStoredWidgetKeypadOrder();
}
// Both stores are written, but the getter reads the group store, falling back to the default
// widget order when no usable list is there.
void UserDefaultsManager::setStoredWidgetKeypadOrder(const std::vector<std::string>& value) {
    shared().setStringArray(value, K::storedWidgetKeypadOrder);
}
// The text is stored without any check, in both stores and with a stamp; the camera region below
// is handled the same way.
void UserDefaultsManager::setBaseCurrencyCodeForForexBoard(const std::string& value) {
    shared().setString(value, K::baseCurrencyCodeForForexBoard);
}
void UserDefaultsManager::setCameraRegionIdentifier(const std::string& value) {
    shared().setString(value, K::cameraRegionIdentifier);
}
