#pragma once
// Constants several parts share: the app group, layout numbers, the default orders of the order
// settings, the alternate icon names, the currency signs number parsing strips, the mirrored keys,
// the example currency pair and the Apple Pencil double-tap action. Lists are built once per process.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Files.hpp"

namespace SharedConstants {

inline constexpr std::string_view appGroupIdentifier = foundation::kAppGroupIdentifier;

} // namespace SharedConstants

inline constexpr double topBarHeight = 60;
inline constexpr double compactTopBarHeight = 60;
inline constexpr double smallScreenHeight = 568;
inline constexpr double messageViewHeight = 60;
inline constexpr double cornerRadius = 8;

const std::vector<std::string>& appIconNames();
const std::vector<std::string>& currencySymbols();

const std::vector<std::string>& defaultBasicKeypadOrder();
const std::vector<std::string>& defaultWidgetKeypadOrder();
const std::vector<std::string>& defaultWindowOrder();
const std::vector<std::string>& defaultBookmarkFunctionOrder();
// Built once per process from the current locale's currency.
const std::vector<std::string>& defaultQuickActionOrder();
// The rule behind it, for a given locale currency (none: as for a dollar locale).
std::vector<std::string> makeDefaultQuickActionOrder(const std::optional<std::string>& localeCurrencyCode);

// The twelve standard-store keys mirrored through the cloud key-value store.
const std::vector<std::string>& iCloudSyncedKeys();

// "USD", "EUR".
const std::vector<std::string>& exampleCurrencyPair();

enum class APDoubleTap { swapCurrencies = 0, allClear = 1, backspace = 2, off = 3 };

// 0 to 3 give a case; anything else gives none.
std::optional<APDoubleTap> apDoubleTapFromRawValue(long long rawValue);
inline int rawValue(APDoubleTap action) {
    return static_cast<int>(action);
}
// The option title, looked up in the string table.
std::string title(APDoubleTap action);
const std::vector<APDoubleTap>& allAPDoubleTapCases();
