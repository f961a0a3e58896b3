/*
 * Builds the regular expression that finds amounts of one currency in a scanned line.
 * amountPattern takes the table entry for a listed code, or composes an expression from the
 * escaped symbol and code, then appends the alternative for a number before the code. The
 * separators passed in shape only the composed part, while the table entries accept both comma and
 * point.
 */
#include "app/scanner/GeneralClass.hpp"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "packages/detector/DetectorText.hpp"
#include "packages/rates/KTCurrencyManager.hpp"

namespace {

// Counts characters as a reader sees them, so a letter with a combining mark is one. An empty text
// gives false, because next() then answers DONE, not 0.
bool isOneCharacter(const icu::UnicodeString& text) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> it(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status)) {
        return text.countChar32() == 1;
    }
    it->setText(text);
    return it->first() == 0 && it->next() == text.length();
}

} // namespace

const std::map<std::string, std::string, std::less<>>& GeneralClass::currencyPatterns() {
    // The yen and yuan read both the yen sign (U+00A5) and its fullwidth form (U+FFE5).
    static const std::map<std::string, std::string, std::less<>> patterns = {
        {"USD", R"(((\$|USD)(\s+)?)[0-9]([\,\.\d]+)?)"},
        {"GBP", R"(((\£|GBP)(\s+)?)[0-9]([\,\.\d]+)?)"},
        {"AUD", R"(((\$|AUD|AU)(\s+)?)[0-9]([\,\.\d]+)?)"},
        {"SGD", R"(((\$|SGD)(\s+)?)[0-9]([\,\.\d]+)?)"},
        {"INR", R"(((\₹|INR|RS(\.)?(\:)?)(\s+)?)[0-9]([\,\.\d]+)?)"},
        {"CNY", R"(((\¥|\￥|CNY|RMB)(\s+)?)[0-9]([\,\.\d]+)?)"},
        {"JPY", R"(((\¥|\￥|JPY|\円)(\s+)?)[0-9]([\,\.\d]+)?|[0-9]([\,\.\d]+)?((\s+)?(\円)))"},
        {"EUR", R"(((\€|EUR)(\s+)?)[0-9]([\,\.\d]+)?|[0-9]([\,\.\d]+)?((\s+)?(\€)))"},
    };
    return patterns;
}

std::string GeneralClass::escaped(std::string_view text) {
    const auto unicode =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    if (isOneCharacter(unicode)) {
        const UChar32 c = unicode.char32At(0);
        return (u_isalnum(c) ? "" : "\\") + std::string(text);
    }
    std::string out;
    // Goes byte by byte: a UTF-8 sign can match only at its first byte, so the backslash lands
    // before the whole sign and "R$" becomes "R\$".
    for (std::size_t i = 0; i < text.size(); ++i) {
        for (std::string_view sign : {"$", "£", "€"}) {
            if (text.substr(i, sign.size()) == sign) {
                out += '\\';
                break;
            }
        }
        out += text[i];
    }
    return out;
}

std::string GeneralClass::amountPattern(std::string_view currencyCode, std::string_view decimalSeparator,
                                        std::string_view groupingSeparator) {
    std::string pattern;
    const auto& table = currencyPatterns();
    if (auto found = table.find(currencyCode); found != table.end()) {
        pattern = found->second;
    } else {
        // With symbol "kr", code "SEK" and separators "," and "." this gives
        // (kr(\s+)?|SEK(\s+)?)[0-9]([\,\.\d]+)? before the shared ending.
        const auto symbol = KTCurrencyManager::shared().getCurrencyObject(currencyCode).symbol;
        pattern = "(" + escaped(symbol) + R"((\s+)?|)" + escaped(currencyCode) + R"((\s+)?)[0-9]([\)" +
                  std::string(decimalSeparator) + "\\" + std::string(groupingSeparator) + R"(\d]+)?)";
    }
    pattern += R"(|[0-9]([\,\.\d]+)?((\s+)?()" + std::string(currencyCode) + "))";
    return pattern;
}
