#pragma once
// Builders of the detector's amount patterns (ICU syntax), made per currency from its catalog
// symbols and a currency-style number formatter: one family for plain text, one for page markup,
// which also lets tags, comments and line breaks stand between the parts of a price. Stateless.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "packages/rates/KTCurrencyDetail.hpp"
#include "platform/foundation/NumberFormatter.hpp"

class CurrencyRegexManager {
  public:
    // The pieces the patterns are made of.
    static constexpr std::string_view kOpening = R"((\()?(\s|^|\())";
    static constexpr std::string_view kSymbolGap = R"((\s*)?(&nbsp;)?)";
    static constexpr std::string_view kSpaceGap = R"((\s*)?)";
    static constexpr std::string_view kClosing = R"((\))?(,)?(\.)?(\s|$))";
    static constexpr std::string_view kThousandsSuffix = R"(((K)|(k)|(\+)|(!)))";
    static constexpr std::string_view kEntityTail = R"((&nbsp;)?)";
    static constexpr std::string_view kComments = R"((((?=<!--)([\s\S]*?-->))*)?)";
    static constexpr std::string_view kTagGap = R"((\s*)?(\n)*?(<[^>]*>)?)";
    static constexpr std::string_view kClosingTagGap = R"((<\/[^>]*>)(\n)*?(\s*)?((<[^>]*>)*)?(\s*)?)";
    static constexpr std::string_view kAfterTagStart = R"((?<=>)(\s*)?(\n)*?(<[^>]*>)?)";
    static constexpr std::string_view kOneToThreeTags = R"((\n)*?(\s*)?(<[^>]*>){1,3})";
    static constexpr std::string_view kSecondPartOpening = R"(((\n)*?(\s*)?((<[^>]*>)*)?(\s*)?)";
    static constexpr std::string_view kSecondPartClosing = R"((\n)*?(\s*)?)?)";
    static constexpr std::string_view kThirdPartHead =
        R"(((\n)*?(\s*)?(<[^>]*>)?(\s*)?(\n)*?(<[^>]*>)?(<[^>]*>)?)";
    static constexpr std::string_view kBeforeTagEnd = R"((\s*)?(\n)*?(<\/[^>]*>)?(?=<))";
    static constexpr std::string_view kLineGap = R"((\n)*?(\s*)?)";
    static constexpr std::string_view kClosingTagsGap = R"((\n)*?(\s*)?(<\/[^>]*>){1,3}((<[^>]*>)*)?(\s*)?)";
    static constexpr std::string_view kRepeatOpening =
        R"((\n)*?(\s*)?(<\/[^>]*>)(<[^>]*>)(<[^>]*>)((\n)*?(\s*)?)";
    static constexpr std::string_view kRepeatClosing = R"((<[^>]*>)){1,3}(\n)*?(\s*)?((<[^>]*>)*)?(\s*)?)";

    // The pattern for one currency: the markup pattern with `isHTML` (the suffix flag unused),
    // else the text pattern (the host unused). None when the catalog has no detail for the code.
    // `debugMode` prints the builders' progress lines.
    static std::optional<std::string> currencyPattern(std::string_view currencyCode,
                                                      const foundation::NumberFormatter& formatter,
                                                      bool isHTML, bool withThousandsSuffix,
                                                      const std::optional<std::string>& hostName,
                                                      bool debugMode = false);

    // Three alternatives (symbol on both sides, before, after); with the suffix flag only the
    // symbol-before form with the thousands suffix.
    static std::string textCurrencyPattern(const std::vector<std::string>& symbols,
                                           const foundation::NumberFormatter& formatter,
                                           bool withThousandsSuffix);
    // The markup alternatives; a host containing the configured shop host swaps in the shop form,
    // and currencies written with the symbol after the amount get the two trailing-symbol forms.
    static std::string htmlCurrencyPattern(const std::vector<std::string>& symbols,
                                           const foundation::NumberFormatter& formatter,
                                           const std::optional<std::string>& hostName,
                                           bool debugMode = false);
    // "(" + the symbols joined by "|" + ")", with each "$" escaped and nothing else.
    static std::string symbolsPattern(const std::vector<std::string>& symbols);
    // The digits (with a plain space when the formatter groups or separates with one), the
    // optional suffix, then the entity tail.
    static std::string amountPattern(const foundation::NumberFormatter& formatter, bool withThousandsSuffix);

    // The currency's symbols in the order the patterns try them: the variations longest first
    // (equal lengths in stored order), then the official and the preferred symbol when new.
    static std::vector<std::string> currencySymbols(const KTCurrencyDetail& detail);
    // The formatter writes its currency symbol after the amount (judged on 10000).
    static bool writesSymbolAfter(const foundation::NumberFormatter& formatter);
    // Amounts may hold plain spaces: the formatter has both separators and one is a plain space.
    static bool amountsHoldSpaces(const foundation::NumberFormatter& formatter);
    // The markup pattern for this formatter has the trailing-symbol forms: yen, yuan and
    // currencies written with the symbol after the amount.
    static bool hasTrailingSymbolForms(const foundation::NumberFormatter& formatter);
    // The page's host contains the configured shop host.
    static bool usesShopForm(const std::optional<std::string>& hostName);
};
