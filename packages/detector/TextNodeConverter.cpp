/*
 * Converts a page's text nodes one by one, trying up to three ways for each: prices inside the
 * node, a symbol in a later node, then a symbol in the node before. The constructor prepares the
 * formatters, readers and symbol list once; convert() keeps everything that changes in a Pass,
 * which the three ways share. A way that succeeds adds exactly one output entry and returns true;
 * one that fails adds none and returns false. Output therefore stays in step with the node index,
 * which convertFront needs when it clears the entry before its own.
 */
#include "packages/detector/TextNodeConverter.hpp"

#include <algorithm>
#include <cmath>

#include "packages/detector/CurrencyDetectorCatalog.hpp"
#include "packages/detector/CurrencyRegexManager.hpp"
#include "packages/detector/DetectorDebug.hpp"
#include "packages/detector/DetectorText.hpp"

namespace {

using detector_text::trimmed;
using detector_text::utf16;
using detector_text::utf8;

// Decides whether a number can stand on either side of a separator node: 12 can, 12.5 cannot. A
// missing, infinite or NaN value is not whole.
bool isWhole(std::optional<double> number) {
    return number && std::isfinite(*number) && *number == std::trunc(*number);
}

} // namespace

// The order of the steps matters: the source formatter must be complete before its separators are
// read and the two readers are built from it, and the target formatter before `prices_` makes its
// copies of it.
TextNodeConverter::TextNodeConverter(PageConversionRequest request) : request_(std::move(request)) {
    const auto& catalog = CurrencyDetectorCatalog::shared();
    const bool debug = request_.debugMode;
    input_.setLocale(request_.forCurrencyLocale);
    detector_debug::print(debug,
                          [&] { return "forCurrencyLocale : " + request_.forCurrencyLocale.identifier(); });

    // A neighbouring node counts as the currency's symbol when it is exactly one of these.
    const auto detail = catalog.currencyDetail(request_.forCurrencyCode);
    std::vector<std::string> symbols;
    // A currency the catalog does not know falls back to the symbol the locale's formatter has.
    if (detail) {
        symbols = detail->symbols.variation;
    } else if (const std::string own = input_.currencySymbol(); !own.empty()) {
        symbols.push_back(own);
    }
    // The code itself also counts as a symbol, so "12" / "USD" can combine; the search avoids
    // listing it twice.
    if (std::find(symbols.begin(), symbols.end(), request_.forCurrencyCode) == symbols.end())
        symbols.push_back(request_.forCurrencyCode);
    for (const auto& symbol : symbols)
        neighbourSymbols_.push_back(utf16(symbol));

    // The locale may belong to another currency, as with dollar prices on a page written in
    // German. The locale's separators are kept, while code and symbol become those of the
    // requested currency.
    if (request_.forCurrencyLocale.currencyCode() != request_.forCurrencyCode && detail) {
        input_.setCurrencyCode(request_.forCurrencyCode);
        input_.setCurrencySymbol(detail->symbols.official);
    }
    input_.setNumberStyle(foundation::NumberFormatter::Style::currency);
    decimal_ = detector_text::separatorOr(input_.decimalSeparator(), u".");
    grouping_ = detector_text::separatorOr(input_.groupingSeparator(), u",");
    symbolAfter_ = CurrencyRegexManager::writesSymbolAfter(input_);
    detector_debug::print(
        debug, [&] { return std::string("Backward mode - ") + (symbolAfter_ ? "true" : "false"); });

    output_.setLocale(request_.toCurrencyLocale);
    output_.setCurrencyCode(request_.toCurrencyCode);
    output_.setNumberStyle(foundation::NumberFormatter::Style::currency);
    const std::string symbol = catalog.currencySymbol(request_.toCurrencyCode);
    // The blanks keep the symbol apart from the number and from the words next to the price,
    // whichever side the locale puts it on.
    output_.setCurrencySymbol(request_.noSpaces ? symbol : " " + symbol + " ");

    prices_.emplace(output_);
    amounts_.emplace(input_, debug);
    numbers_.emplace(input_, false);
}

KTCurrencyDetector::ArrayResult TextNodeConverter::convert(const std::vector<std::string>& nodes) const {
    using Result = KTCurrencyDetector::ArrayResult;
    const bool debug = request_.debugMode;
    std::size_t bytes = 0;
    for (const auto& node : nodes)
        bytes += node.size();
    // Too much to search: the page keeps its texts.
    if (bytes > KTCurrencyDetector::kMaximumInputBytes) return Result::success(nodes);
    detector_debug::print(debug, [&] { return "Input Array Data - " + detector_debug::printed(nodes); });
    detector_debug::print(debug, [&] { return "inputArrayData Count : " + std::to_string(nodes.size()); });

    // The allowance of the budget starts to run here and is shared by the searches of all nodes,
    // so a page with many nodes gets no more time than one with few.
    Pass pass;
    pass.nodes.reserve(nodes.size());
    for (const auto& node : nodes)
        pass.nodes.push_back(utf16(node));
    const std::string code = input_.currencyCode();
    // For these two currencies the back combination is tried even when the locale writes the
    // symbol in front.
    const bool yenOrYuan = code == "JPY" || code == "CNY";

    for (std::size_t i = 0; i < pass.nodes.size(); ++i) {
        const icu::UnicodeString& text = pass.nodes[i];
        detector_debug::print(debug, [&] { return "\ntextValue - " + utf8(text); });
        // A node taken into an earlier price still gets an entry, an empty one, so later entries
        // keep their index.
        if (text.isEmpty() || pass.skipped.count(i)) {
            pass.output.emplace_back();
            continue;
        }
        bool done = convertInside(pass, i);
        // Back comes before front, so in "€" / "5" / "€" with the symbol written after, the number
        // takes the later symbol.
        if (!done && (yenOrYuan || symbolAfter_)) done = convertBack(pass, i);
        detector_debug::print(debug && done, [&] {
            return std::string("is backward - ") + (yenOrYuan || symbolAfter_ ? "true" : "false");
        });
        if (!done) done = convertFront(pass, i);
        if (!done) pass.output.push_back(text);
    }

    // Entries belong to nodes by index, so a list of another length is reported as a failure and
    // not returned.
    if (pass.output.size() != nodes.size()) {
        detector_debug::print(debug, [] { return std::string("Count Mismatch Error!!!"); });
        return Result::failure(KTCurrencyDetectorError::custom("Input Error"));
    }
    detector_debug::print(debug, [&] {
        return "Count: " + std::to_string(nodes.size()) + " == " + std::to_string(pass.output.size());
    });
    std::vector<std::string> converted;
    converted.reserve(pass.output.size());
    for (const auto& entry : pass.output)
        converted.push_back(utf8(entry));
    return Result::success(std::move(converted));
}

// Reads the amounts from the untouched node and replaces them in a copy. An amount without a
// number, a currency or a rate stays as it is while the others still convert. With nothing
// replaced, no entry is added and the caller goes on to the combinations.
bool TextNodeConverter::convertInside(Pass& pass, std::size_t i) const {
    const bool debug = request_.debugMode;
    const icu::UnicodeString& text = pass.nodes[i];
    const auto records = amounts_->read(text, pass.budget);
    detector_debug::print(debug,
                          [&] { return "detectedCurrencyObjects - " + detector_debug::printed(records); });
    icu::UnicodeString working = text;
    bool replaced = false;
    for (const auto& record : records) {
        if (!record.number || !record.currencyCode) continue;
        detector_debug::print(
            debug, [&] { return "inputNumber - " + detector_text::shortestDecimal(*record.number); });
        const auto rate =
            CurrencyDetectorCatalog::shared().exchangeRate(*record.currencyCode, request_.toCurrencyCode);
        if (!rate) continue;
        const double converted = *record.number * *rate;
        // The size is the converted value, but the whole-unit threshold looks at the source
        // number. At a rate of 0.9, 100 is shown as 90 in whole units, while 99 becomes 89.1 and
        // keeps its fraction.
        const auto price = prices_->string(converted, converted, *record.number > 99 || request_.rounding);
        if (!price) continue;
        const icu::UnicodeString detected = utf16(record.detectedString.value_or(""));
        if (detector_text::replaceTokens(working, detected, utf16(*price), decimal_ + grouping_) > 0)
            replaced = true;
        detector_debug::print(debug, [&] { return "Converted - " + utf8(detected) + " to " + *price; });
    }
    if (replaced) pass.output.push_back(std::move(working));
    return replaced;
}

// Reads forward from a number to its symbol and changes the pass only once the price is known, so
// each early return leaves the node free for the front combination.
bool TextNodeConverter::convertBack(Pass& pass, std::size_t i) const {
    const auto& nodes = pass.nodes;
    const icu::UnicodeString& text = nodes[i];
    // The node must read as a number in its entirety, and there must be a later node to hold the
    // symbol.
    if (!detector_text::readDouble(normalised(text)) || i + 1 >= nodes.size()) return false;
    const auto number = firstNumber(pass, text);
    if (!number) return false;
    icu::UnicodeString amountText = trimmed(normalised(text));
    // Counts the nodes behind `i` that belong to the price. For 12 / , / 99 / € it is 2 after the
    // fraction and 3 after the symbol, so the nodes i + 1 to i + 3 come back empty.
    std::size_t consumed = 0;

    // An optional separator and fraction: 12 / , / 99.
    std::size_t separator = i + 1;
    icu::UnicodeString candidate = trimmed(nodes[separator]);
    // One blank node may stand before the separator. If no separator follows it, `consumed` stays
    // 0 and the symbol search starts again at the blank.
    if (candidate.isEmpty() && i + 2 < nodes.size()) {
        separator = i + 2;
        candidate = trimmed(nodes[separator]);
    }
    if (candidate == decimal_ || candidate == u".") {
        if (separator + 1 >= nodes.size()) return false;
        const auto fraction = firstNumber(pass, nodes[separator + 1]);
        if (fraction && isWhole(fraction->number)) {
            // Reading the value without a check relies on PlainNumberReader, which returns no
            // record without a number.
            amountText = joinedAmount(*number->number, *fraction);
            consumed = separator + 1 - i;
        } else {
            // A separator with no whole number behind it is passed over, and the amount stays that
            // of the first node.
            consumed = separator - i;
        }
    }

    // The symbol, possibly behind a blank node.
    std::size_t at = i + consumed + 1;
    if (at >= nodes.size()) return false;
    candidate = trimmed(nodes[at]);
    if (candidate.isEmpty() && at + 1 < nodes.size()) {
        candidate = trimmed(nodes[at + 1]);
        ++consumed;
    }
    if (!isSymbol(candidate)) return false;
    ++consumed;

    const auto amount = detector_text::readDouble(amountText);
    if (!amount) return false;
    const auto price = priceFor(*amount);
    if (!price) return false;
    // Starting from the node's own text keeps what surrounds the number, such as blanks; only the
    // number gives way to the price.
    icu::UnicodeString entry = text;
    detector_text::replaceTokens(entry, utf16(number->detectedString.value_or("")), *price,
                                 decimal_ + grouping_);
    pass.output.push_back(std::move(entry));
    for (std::size_t k = i + 1; k <= i + consumed; ++k)
        pass.skipped.insert(k);
    detector_debug::print(request_.debugMode,
                          [&] { return "Back Converted - " + utf8(amountText) + " to " + utf8(*price); });
    return true;
}

// Takes the symbol from the node before, and a fraction from the two nodes behind if they hold
// one. Every refusal comes before the first write to the pass, so a failed attempt leaves the
// earlier entry as it was.
bool TextNodeConverter::convertFront(Pass& pass, std::size_t i) const {
    const bool debug = request_.debugMode;
    const auto& nodes = pass.nodes;
    const icu::UnicodeString& text = nodes[i];
    if (!detector_text::readDouble(trimmed(normalised(text)))) return false;
    const auto numbers = numbers_->read(text, pass.budget);
    if (i == 0) return false;
    detector_debug::print(debug, [&] {
        return "2 - " + utf8(trimmed(nodes[i - 1])) + " - " + detector_debug::printed(numbers);
    });
    if (numbers.empty() || !isSymbol(nodes[i - 1])) return false;
    const auto& number = numbers.front();
    const double n = number.number.value_or(0);

    icu::UnicodeString amountText;
    bool tookFraction = false;
    if (isWhole(n) && i + 1 < nodes.size()) {
        detector_debug::print(debug, [&] { return "4 - " + utf8(trimmed(nodes[i + 1])); });
        // Narrower than the back combination: only the locale's own decimal separator counts, and
        // no blank node is stepped over.
        if (trimmed(nodes[i + 1]) == decimal_ && i + 2 < nodes.size()) {
            detector_debug::print(debug, [&] { return "5 - " + utf8(nodes[i + 2]); });
            const auto fraction = firstNumber(pass, nodes[i + 2]);
            if (fraction && isWhole(fraction->number)) {
                amountText = joinedAmount(n, *fraction);
                tookFraction = true;
                detector_debug::print(debug, [&] { return "7 - " + utf8(amountText); });
            }
        }
        // The next node did not lead to a fraction, so the node's own number is the whole amount.
        if (!tookFraction) amountText = trimmed(normalised(text));
    } else {
        amountText = utf16(detector_text::shortestDecimal(n));
        detector_debug::print(debug, [&] { return "8 - " + utf8(amountText); });
    }

    const auto amount = detector_text::readDouble(amountText);
    if (!amount) return false;
    const auto price = priceFor(*amount);
    if (!price) return false;
    // The symbol's node already has its entry, which is emptied because the price brings its own
    // symbol. The index exists since each earlier node added one entry.
    pass.output[i - 1] = icu::UnicodeString();
    icu::UnicodeString entry = text;
    detector_text::replaceTokens(entry, utf16(number.detectedString.value_or("")), *price,
                                 decimal_ + grouping_);
    pass.output.push_back(std::move(entry));
    if (tookFraction) {
        pass.skipped.insert(i + 1);
        pass.skipped.insert(i + 2);
    }
    detector_debug::print(debug,
                          [&] { return "Front Converted - " + utf8(amountText) + " to " + utf8(*price); });
    return true;
}

// The whole trimmed node has to equal a symbol, so "€" matches but "€ each" does not.
bool TextNodeConverter::isSymbol(const icu::UnicodeString& node) const {
    const icu::UnicodeString candidate = trimmed(node);
    return std::find(neighbourSymbols_.begin(), neighbourSymbols_.end(), candidate) !=
           neighbourSymbols_.end();
}

// Searches under the deadline of the current pass, so looking into neighbouring nodes gains no
// extra time.
std::optional<DetectedCurrencyObject> TextNodeConverter::firstNumber(const Pass& pass,
                                                                     const icu::UnicodeString& node) const {
    auto numbers = numbers_->read(node, pass.budget);
    if (numbers.empty()) return std::nullopt;
    return std::move(numbers.front());
}

icu::UnicodeString TextNodeConverter::joinedAmount(double whole, const DetectedCurrencyObject& fraction) {
    return utf16(detector_text::wholeNumberText(whole) + "." + fraction.detectedString.value_or(""));
}

// Here the source amount picks both the digit form and the whole-unit rule: 99.5 is shown in whole
// units, 99 is not, and 1 or less gets two significant digits.
std::optional<icu::UnicodeString> TextNodeConverter::priceFor(double amount) const {
    const auto text = KTCurrencyDetector::convertAndFormatNumber(
        amount, request_.forCurrencyCode, request_.toCurrencyCode, request_.toCurrencyLocale,
        prices_->formatter(amount, amount > 99 || request_.rounding), request_.rounding, request_.noSpaces);
    if (!text) return std::nullopt;
    return utf16(*text);
}

icu::UnicodeString TextNodeConverter::normalised(const icu::UnicodeString& text) const {
    return detector_text::normalisedSeparators(text, decimal_, grouping_);
}
