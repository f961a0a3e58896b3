/*
 * Reads an outside link into one action in two layers: linkParts() splits and percent-decodes the
 * text, then conversion() or currencyPair() checks the pieces against the catalog and keypad
 * rules. The order in parse() decides between forms: a query first, then the fixed page links,
 * then a pair. Page links are compared with the raw text and not with the decoded parts. Whatever
 * fails a check ends as None, never as a partly filled action.
 */
#include "app/shell/DeepLink.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "app/converter/ConverterInputRules.hpp"
#include "packages/rates/KTCurrencyManager.hpp"
#include "platform/foundation/Utf8.hpp"

namespace {

struct QueryItem {
    std::string name;
    // Unset for "name" without "=", empty text for "name=".
    std::optional<std::string> value;
};

// The parts of a URL text the links use; none when the text is no well-formed URL.
struct LinkParts {
    // Unset when the text has no "?"; an empty list when nothing follows the "?".
    std::optional<std::vector<QueryItem>> queryItems;
    // Starts with "/" for an absolute path and is empty when there is no such path.
    std::vector<std::string> pathComponents;
};

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "%4A" becomes 4 * 16 + 10 = 74, the letter J. A "+" stays a plus and is not read as a space.
std::optional<std::string> percentDecoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Both digits must lie inside the text: in "%4" the index i + 2 is past the end, so the
        // whole text is refused.
        if (i + 2 >= text.size()) return std::nullopt;
        int high = hexValue(text[i + 1]), low = hexValue(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    // "%FF" or "%00" decode to bytes that are no text.
    return foundation::textFromOutside(out);
}

bool isSchemeChar(char c, bool first) {
    bool alpha = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (first) return alpha;
    return alpha || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

std::optional<LinkParts> linkParts(std::string_view text) {
    // No spaces, controls or bytes outside ASCII: the sender must percent-encode them.
    for (unsigned char c : text)
        if (c <= 0x20 || c >= 0x7f) return std::nullopt;
    auto colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    for (std::size_t i = 0; i < colon; ++i)
        if (!isSchemeChar(text[i], i == 0)) return std::nullopt;
    std::string_view rest = text.substr(colon + 1);
    // The fragment is cut before the query is looked for, so a "?" after "#" starts no query.
    if (auto hash = rest.find('#'); hash != std::string_view::npos) rest = rest.substr(0, hash);
    std::optional<std::string_view> query;
    if (auto mark = rest.find('?'); mark != std::string_view::npos) {
        query = rest.substr(mark + 1);
        rest = rest.substr(0, mark);
    }
    // Drops the host. As the query is already cut off, a "/" inside it cannot be taken for the
    // start of the path.
    if (rest.starts_with("//")) {
        auto slash = rest.find('/', 2);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash);
    }
    LinkParts parts;
    if (rest.starts_with("/")) {
        parts.pathComponents.push_back("/");
        std::size_t start = 1;
        // Empty components are passed over: "/a//b/" gives "/", "a" and "b".
        while (start <= rest.size()) {
            auto end = rest.find('/', start);
            if (end == std::string_view::npos) end = rest.size();
            if (end > start) {
                auto component = percentDecoded(rest.substr(start, end - start));
                if (!component) return std::nullopt;
                parts.pathComponents.push_back(*component);
            }
            start = end + 1;
        }
    } else if (!percentDecoded(rest)) {
        // A path without a leading "/" is decoded only to check its escapes; it adds no
        // components.
        return std::nullopt;
    }
    if (query) {
        std::vector<QueryItem> items;
        std::size_t start = 0;
        // The bound includes the end, so "a=1&" yields a second item with an empty name, which
        // conversion() ignores. An empty query yields no items.
        while (start <= query->size() && !query->empty()) {
            auto end = query->find('&', start);
            if (end == std::string_view::npos) end = query->size();
            std::string_view item = query->substr(start, end - start);
            auto equals = item.find('=');
            // Without "=", substr() takes the whole item as the name. Only the first "=" splits,
            // so "a=b=c" has the value "b=c".
            auto name = percentDecoded(item.substr(0, equals));
            if (!name) return std::nullopt;
            QueryItem q{*name, std::nullopt};
            if (equals != std::string_view::npos) {
                auto value = percentDecoded(item.substr(equals + 1));
                if (!value) return std::nullopt;
                q.value = *value;
            }
            items.push_back(std::move(q));
            start = end + 1;
        }
        parts.queryItems = std::move(items);
    }
    return parts;
}

// The last item of a name wins, and one without "=" unsets an earlier value, which makes the link
// None. Codes are checked as written, without the upper-casing that currencyPair() does.
DeepLink::Action conversion(const std::vector<QueryItem>& items) {
    std::optional<std::string> input, output, number;
    for (const auto& item : items) {
        if (item.name == "inputCurrency")
            input = item.value;
        else if (item.name == "outputCurrency")
            output = item.value;
        else if (item.name == "inputNumber")
            number = item.value;
    }
    if (!input || !output || !number) return DeepLink::None{};
    if (!DeepLink::isCatalogCode(*input) || !DeepLink::isCatalogCode(*output)) return DeepLink::None{};
    if (!ConverterInputRules::acceptsOutsideText(*number) || !ConverterInputRules::isKeypadText(*number))
        return DeepLink::None{};
    return DeepLink::Conversion{*input, *output, *number};
}

// Changes ASCII letters only, whatever the locale.
std::string upperCased(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

DeepLink::Action currencyPair(const LinkParts& parts) {
    if (parts.pathComponents.empty()) return DeepLink::None{};
    const std::string& last = parts.pathComponents.back();
    auto underscore = last.find('_');
    if (underscore == std::string::npos) return DeepLink::None{};
    // A second "_" ends the output code and the rest is ignored: in "usd_eur_x" the marks are at 3
    // and 7, so 7 - 3 - 1 = 3 characters are taken, giving USD and EUR.
    auto second = last.find('_', underscore + 1);
    std::string input = upperCased(last.substr(0, underscore));
    std::string output = upperCased(last.substr(
        underscore + 1, second == std::string::npos ? std::string::npos : second - underscore - 1));
    if (!DeepLink::isCatalogCode(input) || !DeepLink::isCatalogCode(output)) return DeepLink::None{};
    return DeepLink::CurrencyPair{input, output};
}

} // namespace

bool DeepLink::isCatalogCode(std::string_view code) {
    if (KTCurrencyManager::isSupportedCurrencyCode(code)) return true;
    const auto& digital = KTCurrencyManager::supportedDigitalCurrencyCodes();
    return std::find(digital.begin(), digital.end(), code) != digital.end();
}

DeepLink::Action DeepLink::parse(std::string_view url) {
    auto parts = linkParts(url);
    // A link with a query is only ever a conversion, whatever else it looks like.
    if (parts && parts->queryItems) return conversion(*parts->queryItems);
    static constexpr std::array<std::pair<std::string_view, Page>, 5> pages{{
        {"quondel://bookmarkPage/", Page::bookmark},
        {"quondel://forexPage/", Page::forex},
        {"quondel://chartPage/", Page::chart},
        {"quondel://denominationPage/", Page::denomination},
        {"quondel://action/allClear/", Page::allClear},
    }};
    // Exact, case and all; the final "/" may be left out, as a link typed by hand often is.
    for (const auto& [link, page] : pages)
        if (url == link || url == link.substr(0, link.size() - 1)) return PageLink{page};
    // The marker may stand anywhere in the text, but the codes come from the last path component
    // of the whole link.
    if (parts && url.find("quondel://currency_pairs") != std::string_view::npos) return currencyPair(*parts);
    return None{};
}
