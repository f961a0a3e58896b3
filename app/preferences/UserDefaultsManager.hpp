#pragma once
// The one settings object. It holds no settings: every getter reads the shared app-group suite
// (G) and/or this program's standard store (S) afresh, every setter writes through at once and,
// for most keys, stamps useDefaultsSyncKey in the standard store for the cloud mirroring.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/preferences/KTCurrencyDecimal.hpp"
#include "app/preferences/SharedConstants.hpp"
#include "app/preferences/StoredColor.hpp"
#include "app/preferences/UpdateFrequency.hpp"
#include "platform/foundation/Defaults.hpp"
#include "platform/foundation/Observable.hpp"
#include "platform/graphics/Color.hpp"

// What the read rules ask of the running system.
struct SettingsEnvironment {
    // True while the screen reader runs; asked on every read of the screen-reader keys.
    std::function<bool()> isVoiceOverRunning;
    // True when the device can use Touch ID, Face ID or a passcode.
    std::function<bool()> canAuthenticate;
};

class UserDefaultsManager {
  public:
    // The fourteen observable properties, in declaration order.
    enum class Property {
        isFocusFilterEnabled,
        isFocusFilterTempEnabled,
        themeModeSelected,
        themeModeForExtensionSelected,
        themeColorSelected,
        customThemeColor,
        fontModeSelected,
        isInputAtBottom,
        fontScaleFactor,
        storedBasicKeypadOrder,
        storedQuickActionOrder,
        storedWindowOrder,
        storedBookmarkFunctionOrder,
        isCurrencySmartRoundingEnabled,
    };
    static std::string_view keyOf(Property property);
    static std::optional<Property> propertyNamed(std::string_view key);

    // Over the given stores. Missing environment queries take the process's (no screen reader on
    // this desktop, the device's authentication capability).
    UserDefaultsManager(std::shared_ptr<foundation::Defaults> standard,
                        std::shared_ptr<foundation::Defaults> group, SettingsEnvironment environment = {});
    UserDefaultsManager(const UserDefaultsManager&) = delete;
    UserDefaultsManager& operator=(const UserDefaultsManager&) = delete;

    // The process's instance over the standard store and the app-group suite, made on first use;
    // tests install their own for a scope with foundation::Shared<UserDefaultsManager>::Override.
    static UserDefaultsManager& shared();
    static std::shared_ptr<UserDefaultsManager> makeShared();
    // A new instance over the stores at the current data home (tests move VARNEL_HOME first).
    static std::shared_ptr<UserDefaultsManager> makeFresh(SettingsEnvironment environment = {});

    // The two stores.
    foundation::Defaults& appGroupDefaults() const { return *group_; }
    foundation::Defaults& standardDefaults() const { return *standard_; }
    const std::shared_ptr<foundation::Defaults>& appGroupDefaultsHandle() const { return group_; }
    const std::shared_ptr<foundation::Defaults>& standardDefaultsHandle() const { return standard_; }

    // Observers hear every set of the property (also an unchanged value), synchronously on the
    // setting thread, before the setter returns. Static accessors notify nobody.
    [[nodiscard]] foundation::ObservationToken observe(Property property, std::function<void()> callback);

    // MARK: observable properties
    bool isFocusFilterEnabled() const;
    void setIsFocusFilterEnabled(bool value);
    bool isFocusFilterTempEnabled() const;
    void setIsFocusFilterTempEnabled(bool value);
    int themeModeSelected() const;
    void setThemeModeSelected(int value);
    int themeModeForExtensionSelected() const;
    void setThemeModeForExtensionSelected(int value);
    graphics::Color themeColorSelected() const;
    void setThemeColorSelected(const graphics::Color& value);
    graphics::Color customThemeColor() const;
    void setCustomThemeColor(const graphics::Color& value);
    int fontModeSelected() const;
    void setFontModeSelected(int value);
    bool isInputAtBottom() const;
    void setIsInputAtBottom(bool value);
    double fontScaleFactor() const;
    void setFontScaleFactor(double value);
    std::vector<std::string> storedBasicKeypadOrder() const;
    void setStoredBasicKeypadOrder(const std::vector<std::string>& value);
    std::vector<std::string> storedQuickActionOrder() const;
    void setStoredQuickActionOrder(const std::vector<std::string>& value);
    std::vector<std::string> storedWindowOrder() const;
    void setStoredWindowOrder(const std::vector<std::string>& value);
    std::vector<std::string> storedBookmarkFunctionOrder() const;
    void setStoredBookmarkFunctionOrder(const std::vector<std::string>& value);
    bool isCurrencySmartRoundingEnabled() const;
    void setIsCurrencySmartRoundingEnabled(bool value);

    // MARK: class-level accessors (over shared())
    static bool isAccessFromSafariExtension();
    static bool isBlackModeEnabled();
    static void setIsBlackModeEnabled(bool value);
    static bool mysticGreenTintEnabled();
    static bool followSystemDarkModeEnabled();
    static bool isApplePencilCustomised();
    static void setIsApplePencilCustomised(bool value);
    static bool is3DTouchHelpHidden();
    static void setIs3DTouchHelpHidden(bool value);
    static bool filterThemeModeSelected();
    static bool filterInputCurrencyCode();
    static bool filterOutputCurrencyCode();

    static bool isHapticEnabled();
    static void setIsHapticEnabled(bool value);
    static bool syncColorWithWatchEnabled();
    static void setSyncColorWithWatchEnabled(bool value);

    static bool isiCloudSyncEnabled();
    static bool isWelcomeScreenShowed();
    static bool showCustomRate();
    static bool showTaxValue();
    static bool isStartWithZero();
    static bool isTotalsByInput();

    static bool isCurrencyRoundingEnabled();
    static void setIsCurrencyRoundingEnabled(bool value);
    static bool isBookmarkTotalViewShown();
    static bool isScanModeAuto();

    static bool isStatusBarHidden();
    static bool isShowCursor();
    static bool isShowModalFullscreen();
    static void setIsShowModalFullscreen(bool value);
    static bool isHidePrivateEnabled();
    static void setIsHidePrivateEnabled(bool value);

    static KTCurrencyDecimal currencyDecimalMode();
    static void setCurrencyDecimalMode(KTCurrencyDecimal value);
    static UpdateFrequency updateFrequencySelected();
    static void setUpdateFrequencySelected(UpdateFrequency value);
    static APDoubleTap applePencilDoubleTapActionSelected();
    static void setApplePencilDoubleTapActionSelected(APDoubleTap value);

    static std::string inputCurrencyCode();
    static void setInputCurrencyCode(const std::string& value);
    static std::string outputCurrencyCode();
    static void setOutputCurrencyCode(const std::string& value);
    static std::vector<std::string> favouriteCurrencies();
    static void setFavouriteCurrencies(const std::vector<std::string>& value);
    static std::string decimalSeparatorSelected();
    static std::string groupingSeparatorSelected();
    static std::string startingInputValue();
    static std::vector<std::string> denominationArray();
    static std::vector<std::string> storedWidgetKeypadOrder();
    static void setStoredWidgetKeypadOrder(const std::vector<std::string>& value);
    static void setBaseCurrencyCodeForForexBoard(const std::string& value);
    static void setCameraRegionIdentifier(const std::string& value);

    // The defaults registered in the standard store at launch: the thirteen mirrored keys.
    foundation::PropertyDictionary mirroredKeyDefaults() const;
    void registerMirroredKeyDefaults();

    static const std::vector<std::string>& defaultDenominations();

    // MARK: the rules, per instance (the class-level accessors call these on shared())
    bool standardBool(std::string_view key) const;
    bool standardBoolDefaultTrue(std::string_view key) const;
    bool groupBool(std::string_view key) const;
    bool groupBoolDefaultTrue(std::string_view key) const;
    bool groupBoolOnForVoiceOver(std::string_view key) const;
    bool voiceOverRunning() const;
    bool deviceCanAuthenticate() const;

    bool readIsShowModalFullscreen() const;
    bool readIsHidePrivateEnabled() const;
    KTCurrencyDecimal readCurrencyDecimalMode() const;
    UpdateFrequency readUpdateFrequencySelected() const;
    APDoubleTap readApplePencilDoubleTapActionSelected() const;
    std::string readInputCurrencyCode() const;
    std::string readOutputCurrencyCode() const;
    std::vector<std::string> readFavouriteCurrencies() const;
    std::string readDecimalSeparatorSelected() const;
    std::string readGroupingSeparatorSelected() const;
    std::string readStartingInputValue() const;
    std::vector<std::string> readDenominationArray() const;
    std::vector<std::string> readStoredWidgetKeypadOrder() const;

    // Write rules.
    void setBool(bool value, std::string_view key);                                   // both+stamp
    void setInteger(std::int64_t value, std::string_view key);                        // both+stamp
    void setString(const std::string& value, std::string_view key);                   // both+stamp
    void setStringArray(const std::vector<std::string>& value, std::string_view key); // both+stamp
    void setColor(const graphics::Color& value, std::string_view key);                // both+stamp
    void setStandardBool(bool value, std::string_view key);                           // standard only
    void writeBothWithStamp(const foundation::PropertyValue& value, std::string_view key);
    // "both, no stamp": the writers outside the object that keep both stores equal without
    // moving the mirroring's stamp (isAccessFromSafariExtension at launch, the themes screen).
    void writeBothWithoutStamp(const foundation::PropertyValue& value, std::string_view key);

  private:
    // S→G presence: the standard store's value when present there, else the suite's.
    std::optional<foundation::PropertyValue> standardThenGroup(std::string_view key) const;
    std::vector<std::string> storedList(const foundation::Defaults& store, std::string_view key,
                                        const std::vector<std::string>& fallback) const;
    std::optional<int> focusFilterThemeMode() const;
    std::optional<std::string> focusFilterCurrency(std::string_view switchKey, std::string_view valueKey,
                                                   std::size_t defaultIndex) const;
    void stamp();
    void notify(Property property) const;

    std::shared_ptr<foundation::Defaults> standard_;
    std::shared_ptr<foundation::Defaults> group_;
    SettingsEnvironment environment_;
    std::vector<foundation::ObserverList<>> observers_;
};
