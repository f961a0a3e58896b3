/*
 * Fixes the text under which each setting is stored, so code that shares a setting names a
 * constant instead of repeating a literal. The text is the persistent part: changing it leaves
 * values saved under the old text unread, while renaming only the constant costs nothing in
 * storage. No two constants may hold the same text, or two settings would overwrite each other.
 * The constants are string views, so a function taking std::string, such as those of
 * KTiCloudKVManager, needs an explicit conversion.
 */
#pragma once
// The names of the persisted settings, in the shared suite (G) and the standard store (S).
#include <string_view>

namespace SettingsKey {

// Theme and appearance.
inline constexpr std::string_view themeModeSelected = "themeModeSelected";
// No key of this theme group is listed in iCloudSyncedKeys, so that list does not carry appearance
// to other devices.
inline constexpr std::string_view themeModeForExtensionSelected = "themeModeForExtensionSelected";
inline constexpr std::string_view isAccessFromSafariExtension = "isAccessFromSafariExtension";
inline constexpr std::string_view themeColorSelected = "themeColorSelected";
inline constexpr std::string_view customThemeColor = "customThemeColor";
inline constexpr std::string_view isBlackModeEnabled = "isBlackModeEnabled";
inline constexpr std::string_view mysticGreenTintEnabled = "mysticGreenTintEnabled";
inline constexpr std::string_view followSystemDarkModeEnabled = "followSystemDarkModeEnabled";
inline constexpr std::string_view syncColorWithWatchEnabled = "syncColorWithWatchEnabled";
// Fonts.
inline constexpr std::string_view fontModeSelected = "fontModeSelected";
inline constexpr std::string_view fontScaleFactor = "fontScaleFactor";
// Orders.
inline constexpr std::string_view storedBasicKeypadOrder = "storedBasicKeypadOrder";
// iCloudSyncedKeys repeats this text as a literal, as it does for the other stored orders of this
// group. A change here must be made there too, or the mirror goes on watching the old key.
inline constexpr std::string_view storedWidgetKeypadOrder = "storedWidgetKeypadOrder";
// The default for this order depends on the locale's currency, unlike the defaults of the other
// stored orders, which are fixed lists.
inline constexpr std::string_view storedQuickActionOrder = "storedQuickActionOrder";
inline constexpr std::string_view storedWindowOrder = "storedWindowOrder";
inline constexpr std::string_view storedBookmarkFunctionOrder = "storedBookmarkFunctionOrder";
// Unlike the stored orders above, this list is not among the mirrored keys.
inline constexpr std::string_view denominationArray = "denominationArray";
// Currencies.
inline constexpr std::string_view inputCurrencyCode = "inputCurrencyCode";
inline constexpr std::string_view outputCurrencyCode = "outputCurrencyCode";
// The one currency key that is mirrored; the input, output and board currencies around it are not
// in iCloudSyncedKeys.
inline constexpr std::string_view favouriteCurrencies = "favouriteCurrencies";
inline constexpr std::string_view baseCurrencyCodeForForexBoard = "baseCurrencyCodeForForexBoard";
// Converter options.
inline constexpr std::string_view isInputAtBottom = "isInputAtBottom";
// From here to the end of the group nothing is mirrored; isInputAtBottom above is the group's only
// entry in iCloudSyncedKeys.
inline constexpr std::string_view isCurrencySmartRoundingEnabled = "isCurrencySmartRoundingEnabled";
inline constexpr std::string_view isCurrencyRoundingEnabled = "isCurrencyRoundingEnabled";
inline constexpr std::string_view currencyDecimalMode = "currencyDecimalMode";
inline constexpr std::string_view updateFrequencySelected = "updateFrequencySelected";
inline constexpr std::string_view startingInputValue = "startingInputValue";
inline constexpr std::string_view isStartWithZero = "isStartWithZero";
inline constexpr std::string_view isShowCursor = "isShowCursor";
inline constexpr std::string_view decimalSeparatorSelected = "decimalSeparatorSelected";
inline constexpr std::string_view groupingSeparatorSelected = "groupingSeparatorSelected";
inline constexpr std::string_view showTaxValue = "showTaxValue";
inline constexpr std::string_view taxValue = "taxValue";
inline constexpr std::string_view showCustomRate = "showCustomRate";
inline constexpr std::string_view customRateValue = "customRateValue";
inline constexpr std::string_view customRateInputCurrencyCode = "customRateInputCurrencyCode";
inline constexpr std::string_view customRateOutputCurrencyCode = "customRateOutputCurrencyCode";
// Privacy, bookmarks and scanner.
inline constexpr std::string_view isHidePrivateEnabled = "isHidePrivateEnabled";
// Like the privacy switch above, the keys down to the scanner's region are left out of the
// mirrored list.
inline constexpr std::string_view isBookmarkTotalViewShown = "isBookmarkTotalViewShown";
inline constexpr std::string_view isTotalsByInput = "isTotalsByInput";
inline constexpr std::string_view isScanModeAuto = "isScanModeAuto";
inline constexpr std::string_view cameraRegionIdentifier = "cameraRegionIdentifier";
// Apple Pencil, feedback and interface.
inline constexpr std::string_view applePencilDoubleTapActionSelected = "applePencilDoubleTapActionSelected";
inline constexpr std::string_view isApplePencilCustomised = "isApplePencilCustomised";
inline constexpr std::string_view isHapticEnabled = "isHapticEnabled";
// The only constant whose text differs from its name. Code that builds a key from the identifier
// would miss the stored value, so the constant itself has to be used.
inline constexpr std::string_view feedbackEnabled = "Feedback.enabled";
inline constexpr std::string_view isStatusBarHidden = "isStatusBarHidden";
inline constexpr std::string_view isShowModalFullscreen = "isShowModalFullscreen";
inline constexpr std::string_view is3DTouchHelpHidden = "is3DTouchHelpHidden";
inline constexpr std::string_view isWelcomeScreenShowed = "isWelcomeScreenShowed";
// Focus filter.
inline constexpr std::string_view isFocusFilterEnabled = "isFocusFilterEnabled";
// The focus filter keys are separate slots from themeModeSelected, inputCurrencyCode and
// outputCurrencyCode, so writing one of them leaves the ordinary setting untouched. None of them
// is mirrored.
inline constexpr std::string_view isFocusFilterTempEnabled = "isFocusFilterTempEnabled";
inline constexpr std::string_view filterThemeModeSelected = "filterThemeModeSelected";
inline constexpr std::string_view filterValueForThemeModeSelected = "filterValueForThemeModeSelected";
inline constexpr std::string_view filterInputCurrencyCode = "filterInputCurrencyCode";
inline constexpr std::string_view filterValueForInputCurrencyCode = "filterValueForInputCurrencyCode";
inline constexpr std::string_view filterOutputCurrencyCode = "filterOutputCurrencyCode";
inline constexpr std::string_view filterValueForOutputCurrencyCode = "filterValueForOutputCurrencyCode";
// Cloud.
inline constexpr std::string_view isiCloudSyncEnabled = "isiCloudSyncEnabled";
// Same text as KTiCloudKVManagerSyncKey in KTiCloudKVManager. Both must stay equal, since the
// stamp found under this key decides the direction of a full synchronisation. It is not itself in
// iCloudSyncedKeys.
inline constexpr std::string_view useDefaultsSyncKey = "useDefaultsSyncKey";
// The web-page extension's keys (read and written by it; the app registers and mirrors them).
inline constexpr std::string_view defaultWebAutoConvertValue = "defaultWebAutoConvertValue";
// All five keys of this group are mirrored, again through literals in iCloudSyncedKeys that have
// to match these texts exactly.
inline constexpr std::string_view websiteExtensionRegionIdentifier = "websiteExtensionRegionIdentifier";
inline constexpr std::string_view websiteExtensionInputCurrency = "websiteExtensionInputCurrency";
inline constexpr std::string_view websiteExtensionOutputCurrency = "websiteExtensionOutputCurrency";
inline constexpr std::string_view websiteExtensionAutoConvert = "websiteExtensionAutoConvert";
// Kept by others, named so nothing reuses them.
inline constexpr std::string_view reviewWorthyActionCount = "reviewWorthyActionCount";
// A new setting given either of these texts would share the slot with its present owner, whatever
// its constant is called.
inline constexpr std::string_view lastReviewRequestAppVersion = "lastReviewRequestAppVersion";

} // namespace SettingsKey
