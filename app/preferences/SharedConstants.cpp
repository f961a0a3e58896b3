/*
 * Supplies the fixed lists that settings fall back on, and the conversions for the double-tap
 * action. Each list is a function-local static: it is built at the first call, initialised once
 * even when threads race, and handed out by const reference that stays valid until static
 * destruction. Only the quick actions depend on the environment; their rule is a separate function
 * that takes the currency as an argument, so it can be run for any locale.
 */
#include "app/preferences/SharedConstants.hpp"

#include "platform/foundation/Locale.hpp"
#include "platform/foundation/StringTable.hpp"

const std::vector<std::string>& appIconNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        // Names count from 1, so the list runs from "app_icon_1" to "app_icon_16" and index 0
        // holds number 1.
        for (int i = 1; i <= 16; ++i)
            out.push_back("app_icon_" + std::to_string(i));
        return out;
    }();
    return names;
}

const std::vector<std::string>& currencySymbols() {
    // Entries overlap and are not sorted by length: "$" is also part of "C$" and "R$", and "Bs."
    // stands before "Bs.F.". Single letters such as "c", "K" and "E" are entries too, so the
    // outcome of matching depends on how a caller walks the list.
    static const std::vector<std::string> symbols = {
        "¤",   "؋",    "Ar",  "₿", "฿",   "B/.", "Br",   "Bs.", "Bs.F.", "GH₵",    "¢",   "c",
        "Ch.", "₡",    "C$",  "D",   "ден", "دج",  ".د.ب", "د.ع", "JD",    "د.ك",    "ل.د", "дин",
        "د.ت", "د.م.", "د.إ", "Db",  "$",   "₫",   "Esc",  "€",   "ƒ",     "Ft",     "FBu", "FCFA",
        "CFA", "Fr",   "FRw", "G",   "gr",  "₲",   "h",    "₴",   "₭",     "Kč",     "kr",  "kn",
        "MK",  "ZK",   "Kz",  "K",   "L",   "Le",  "лв",   "E",   "lp",    "M",      "KM",  "MT",
        "₥",   "Nfk",  "₦",   "Nu.", "UM",  "T$",  "MOP$", "₱",   "Pt.",   "£",      "E£",  "LL",
        "LS",  "P",    "Q",   "q",   "R",   "R$",  "ر.ع.", "ر.ق", "ر.س",   "ر.ي",    "៛",   "RM",
        "p",   "Rf.",  "₹",   "₨",   "SRe", "Rp",  "₪",    "Tsh", "Ksh",   "Sh.So.", "USh", "S/",
        "SDR", "сом",  "৳",   "WS$", "₮",   "VT",  "₩",    "¥",   "zł"};
    return symbols;
}

const std::vector<std::string>& defaultBasicKeypadOrder() {
    // The operator ids are the typographic signs "÷", "×" and "−". A "/" or an ASCII hyphen typed
    // in their place would be a different id.
    static const std::vector<std::string> order = {
        "ac", "swap", "bckspace", "7", "8", "9", "÷", "4",         "5",      "6",         "×",      "1",
        "2",  "3",    "−",        "0", ".", "%", "+", "a_setting", "a_more", "a_history", "a_eqlto"};
    return order;
}

const std::vector<std::string>& defaultWidgetKeypadOrder() {
    // Has no operator, percent or "a_" ids, and adds "bkmrk", which the basic order lacks, so the
    // two orders cannot stand in for each other.
    static const std::vector<std::string> order = {"ac", "swap", "bckspace", "7", "8", "9", "4",    "5",
                                                   "6",  "1",    "2",        "3", "0", ".", "bkmrk"};
    return order;
}

const std::vector<std::string>& defaultWindowOrder() {
    static const std::vector<std::string> order = {"bookmarks_list", "his_chart", "exchange_board",
                                                   "denominations", "fav_currency"};
    return order;
}

const std::vector<std::string>& defaultBookmarkFunctionOrder() {
    static const std::vector<std::string> order = {"add_bookmark_title", "add_bookmark"};
    return order;
}

std::vector<std::string> makeDefaultQuickActionOrder(const std::optional<std::string>& localeCurrencyCode) {
    std::vector<std::string> order = {"tf_1.5_ATM fee", "currency_rounding", "share"};
    // A locale without a currency gets the list of a dollar device.
    const std::string c =
        localeCurrencyCode && !localeCurrencyCode->empty() ? *localeCurrencyCode : std::string("USD");
    std::vector<std::string> front;
    // The dollar needs its own branch because the general rule begins with "cc_USD_" and would
    // pair it with itself. It yields four entries in front, seven in all; other currencies yield
    // three and six.
    if (c == "USD") {
        front = {"cr_EUR_USD_1.1", "cc_EUR_USD", "cc_GBP_USD", "cc_CNY_USD"};
    } else {
        // The choices keep a currency from being paired with itself. JPY gets USD, EUR and GBP as
        // partners; GBP gets USD, EUR and JPY; EUR gets USD, GBP and JPY.
        std::string x = c == "EUR" ? "GBP" : "EUR";
        std::string y = c == "GBP" ? "JPY" : "GBP";
        // For the euro both rules name the pound; the third pair takes the yen instead of repeating it.
        if (y == x) y = "JPY";
        front = {"cc_USD_" + c, "cc_" + x + "_" + c, "cc_" + y + "_" + c};
    }
    front.insert(front.end(), order.begin(), order.end());
    return front;
}

const std::vector<std::string>& defaultQuickActionOrder() {
    // A region change while the process runs does not alter this list; only
    // makeDefaultQuickActionOrder gives the order for another currency.
    static const std::vector<std::string> order =
        makeDefaultQuickActionOrder(foundation::Locale::current().currencyCode());
    return order;
}

// Without isHidePrivateEnabled: the privacy lock belongs to the device, and unlocking one machine
// must not unlock the others.
const std::vector<std::string>& iCloudSyncedKeys() {
    // The texts must equal those in SettingsKey.
    static const std::vector<std::string> keys = {"isInputAtBottom",
                                                  "storedBasicKeypadOrder",
                                                  "storedWidgetKeypadOrder",
                                                  "storedQuickActionOrder",
                                                  "storedWindowOrder",
                                                  "storedBookmarkFunctionOrder",
                                                  "favouriteCurrencies",
                                                  "defaultWebAutoConvertValue",
                                                  "websiteExtensionRegionIdentifier",
                                                  "websiteExtensionInputCurrency",
                                                  "websiteExtensionOutputCurrency",
                                                  "websiteExtensionAutoConvert"};
    return keys;
}

const std::vector<std::string>& exampleCurrencyPair() {
    static const std::vector<std::string> pair = {"USD", "EUR"};
    return pair;
}

std::optional<APDoubleTap> apDoubleTapFromRawValue(long long rawValue) {
    // The range is tested on the wide type before the cast, so a large number cannot wrap into a
    // valid case. The upper bound has to grow with the enum.
    if (rawValue < 0 || rawValue > 3) return std::nullopt;
    return static_cast<APDoubleTap>(rawValue);
}

std::string title(APDoubleTap action) {
    switch (action) {
    case APDoubleTap::swapCurrencies:
        return foundation::T("Swap Currencies");
    case APDoubleTap::allClear:
        return foundation::T("All Clear");
    case APDoubleTap::backspace:
        return foundation::T("Backspace");
    case APDoubleTap::off:
        return foundation::T("Off");
    }
    // Reached only by a value outside the four enumerators.
    return {};
}

const std::vector<APDoubleTap>& allAPDoubleTapCases() {
    // Listed in raw-value order, so an action's index equals its rawValue.
    static const std::vector<APDoubleTap> cases = {APDoubleTap::swapCurrencies, APDoubleTap::allClear,
                                                   APDoubleTap::backspace, APDoubleTap::off};
    return cases;
}
