#pragma once
// The links other programs open the app with, read into what they ask of the converter:
//   <any scheme and host>?inputCurrency=CODE&outputCurrency=CODE&inputNumber=TEXT  a conversion
//   quondel://bookmarkPage/ forexPage/ chartPage/ denominationPage/ action/allClear/  a page
//                                          (exact; the final "/" may be left out)
//   ...quondel://currency_pairs.../CODE_CODE                                          a pair
// Links are outside input: codes must be in the currency catalog (a pair's after upper-casing),
// numbers only what the keypad can type and at most 256 characters. Anything else is `none`.
#include <string>
#include <string_view>
#include <variant>

struct DeepLink {
    enum class Page { bookmark, forex, chart, denomination, allClear };

    struct None {
        bool operator==(const None&) const = default;
    };
    struct Conversion {
        std::string inputCurrency, outputCurrency, inputNumber;
        bool operator==(const Conversion&) const = default;
    };
    struct PageLink {
        Page page;
        bool operator==(const PageLink&) const = default;
    };
    struct CurrencyPair {
        std::string inputCurrency, outputCurrency;
        bool operator==(const CurrencyPair&) const = default;
    };
    using Action = std::variant<None, Conversion, PageLink, CurrencyPair>;

    static Action parse(std::string_view url);
    // A code of the currency catalog (fiat or digital).
    static bool isCatalogCode(std::string_view code);
};
