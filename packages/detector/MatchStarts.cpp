#include "packages/detector/MatchStarts.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include "packages/detector/DetectorText.hpp"

namespace {

// The symbols as the pattern reads them: literal text, "." for any one character.
std::optional<std::vector<icu::UnicodeString>> literalSymbols(const std::vector<std::string>& symbols) {
    std::vector<icu::UnicodeString> out;
    for (const auto& symbol : symbols) {
        if (symbol.empty() || symbol.find_first_of("\\^|?*+()[]{}") != std::string::npos) return std::nullopt;
        out.push_back(detector_text::utf16(symbol));
    }
    return out;
}

bool symbolAt(const UChar* text, int32_t length, int32_t at, const icu::UnicodeString& symbol) {
    int32_t i = at;
    for (int32_t k = 0; k < symbol.length(); ++k) {
        if (i >= length) return false;
        const UChar wanted = symbol.charAt(k);
        if (wanted == u'.') {
            UChar32 any;
            U16_NEXT(text, i, length, any);
            (void)any;
            continue;
        }
        if (text[i] != wanted) return false;
        ++i;
    }
    return true;
}

// Finds where the symbols begin, quickly rejecting positions whose character starts none.
class SymbolFinder {
  public:
    // None when a symbol holds pattern syntax other than "." (and the escaped "$").
    static std::optional<SymbolFinder> make(const std::vector<std::string>& symbols) {
        auto literal = literalSymbols(symbols);
        if (!literal) return std::nullopt;
        return SymbolFinder(std::move(*literal));
    }

    explicit SymbolFinder(std::vector<icu::UnicodeString> symbols) : symbols_(std::move(symbols)) {
        for (const auto& symbol : symbols_) {
            const UChar first = symbol.charAt(0);
            if (first == u'.') anyStart_ = true;
            if (first < 128) asciiFirsts_[first] = true;
            firsts_.push_back(first);
        }
    }
    // Whether a symbol can begin with this character.
    bool mayStart(UChar c) const {
        if (anyStart_) return true;
        return c < 128 ? asciiFirsts_[c] : firsts_.find(c) != std::u16string::npos;
    }
    bool at(const UChar* text, int32_t length, int32_t p) const {
        if (!mayStart(text[p])) return false;
        for (const auto& symbol : symbols_) {
            if (symbolAt(text, length, p, symbol)) return true;
        }
        return false;
    }

  private:
    std::vector<icu::UnicodeString> symbols_;
    std::u16string firsts_;
    bool asciiFirsts_[128] = {};
    bool anyStart_ = false;
};

// Superset of the pattern's "\s" (blanks and line breaks) and "\d" (decimal digits).
bool isBlank(UChar c) {
    if (c < 0x80) return c == u' ' || (c >= u'\t' && c <= u'\r');
    return u_isUWhiteSpace(c);
}
bool isDigit(UChar c) {
    if (c < 0x80) return c >= u'0' && c <= u'9';
    return u_isdigit(c);
}
bool isAmountCharacter(UChar c, bool spaceInAmounts) {
    return c == u'.' || c == u',' || isDigit(c) || (spaceInAmounts && c == u' ');
}

bool nbspAt(const UChar* text, int32_t length, int32_t at) {
    static constexpr char16_t kNbsp[] = u"&nbsp;";
    if (at + 6 > length) return false;
    for (int32_t k = 0; k < 6; ++k) {
        if (text[at + k] != kNbsp[k]) return false;
    }
    return true;
}

// The last few values of a flag computed from the end of the text towards its start.
class Window {
  public:
    void push(bool value) { bits_ = (bits_ << 1) | (value ? 1u : 0u); }
    // The value `ahead` positions after the one pushed last (0: the last one).
    bool ahead(int ahead) const { return (bits_ >> ahead) & 1u; }

  private:
    std::uint32_t bits_ = 0;
};

// ASCII characters that take part in no form (most letters), so they settle the flags at once:
// all but blanks, amount characters, the first characters of symbols and `specials`.
std::array<bool, 128> plainCharacters(const SymbolFinder& finder, bool spaceInAmounts,
                                      std::u16string_view specials) {
    std::array<bool, 128> plain{};
    for (int c = 0; c < 128; ++c) {
        const auto u = static_cast<UChar>(c);
        plain[c] = !isBlank(u) && !isAmountCharacter(u, spaceInAmounts) && !finder.mayStart(u) &&
                   specials.find(u) == std::u16string_view::npos;
    }
    return plain;
}

} // namespace

std::optional<MatchStarts> MatchStarts::forTextPattern(const icu::UnicodeString& text,
                                                       const std::vector<std::string>& symbols,
                                                       bool spaceInAmounts) {
    const auto found = SymbolFinder::make(symbols);
    if (!found) return std::nullopt;
    const SymbolFinder& finder = *found;
    const int32_t length = text.length();
    const UChar* chars = text.getBuffer();
    // From the end: whether a symbol begins at p, whether blanks lead from p to a symbol,
    // whether an amount (then an optional "&nbsp;" and blanks) does, and so whether what follows
    // an opening can match at p.
    Window blanksToSymbol, amountToSymbol, body;
    std::vector<int32_t> starts;
    const auto plain = plainCharacters(finder, spaceInAmounts, u"(");
    for (int32_t p = length - 1; p >= 0; --p) {
        const UChar c = chars[p];
        if (c < 128 && plain[c] && p > 0) {
            blanksToSymbol.push(false);
            amountToSymbol.push(false);
            body.push(false);
            continue;
        }
        const bool symbolHere = finder.at(chars, length, p);
        const bool blanksHere = symbolHere || (isBlank(c) && blanksToSymbol.ahead(0));
        const bool tail =
            blanksToSymbol.ahead(0) || (nbspAt(chars, length, p + 1) && blanksToSymbol.ahead(6));
        const bool amountHere = isAmountCharacter(c, spaceInAmounts) && (amountToSymbol.ahead(0) || tail);
        const bool opens = isBlank(c) || c == u'(';
        // body.ahead(0) is body[p + 1], body.ahead(1) is body[p + 2].
        const bool nextOpens = p + 1 < length && (isBlank(chars[p + 1]) || chars[p + 1] == u'(');
        if ((opens && body.ahead(0)) || (c == u'(' && nextOpens && body.ahead(1)) ||
            (p == 0 && (symbolHere || amountHere))) {
            starts.push_back(p);
        }
        blanksToSymbol.push(blanksHere);
        amountToSymbol.push(amountHere);
        body.push(symbolHere || amountHere);
    }
    std::reverse(starts.begin(), starts.end());
    return MatchStarts(std::move(starts), length);
}

std::optional<MatchStarts> MatchStarts::forMarkupPattern(const icu::UnicodeString& text,
                                                         const std::vector<std::string>& symbols,
                                                         MarkupForms forms) {
    const auto found = SymbolFinder::make(symbols);
    if (!found) return std::nullopt;
    const SymbolFinder& finder = *found;
    const int32_t length = text.length();
    const UChar* chars = text.getBuffer();
    auto at = [&](int32_t p, std::u16string_view what) {
        if (p + static_cast<int32_t>(what.size()) > length) return false;
        return std::u16string_view(chars + p, what.size()) == what;
    };

    // Blanks, then at most one tag, then what `leads` accepts.
    // (Blanks can be given back, so what `leads` accepts may begin at any of them.)
    auto throughOneTag = [&](int32_t p, auto leads) {
        auto blanksThenLead = [&](int32_t& at) {
            for (; at < length; ++at) {
                if (leads(at)) return true;
                if (!isBlank(chars[at])) break;
            }
            return false;
        };
        if (blanksThenLead(p)) return true;
        if (p >= length || chars[p] != u'<') return false;
        while (p < length && chars[p] != u'>')
            ++p;
        if (p >= length) return false;
        ++p;
        return blanksThenLead(p);
    };
    auto symbolAt = [&](int32_t p) { return finder.at(chars, length, p); };
    // The trailing-symbol forms put tags between amount and symbol: any amount character counts.
    auto amountAt = [&](int32_t p) { return isAmountCharacter(chars[p], forms.spaceInAmounts); };

    // From the end: tail[p]: blanks and comments lead to a symbol; commentEnd[p]: a "-->" at or
    // after p is followed by such a tail (a comment may run to any later "-->", since it can hold
    // anything); amount[p]: an amount starting at p reaches a symbol through "&nbsp;" and a tail.
    Window tail, commentEnd, amount;
    std::vector<int32_t> starts;
    // Unless a ">" stands before them.
    const auto plain = plainCharacters(finder, forms.spaceInAmounts, u"<-");
    for (int32_t p = length - 1; p >= 0; --p) {
        const UChar c = chars[p];
        if (c < 128 && plain[c] && p > 0 && chars[p - 1] != u'>') {
            tail.push(false);
            commentEnd.push(commentEnd.ahead(0));
            amount.push(false);
            continue;
        }
        const bool symbolHere = symbolAt(p);
        // The windows hold the values of p + 1 onwards.
        const bool tailHere = symbolHere || (isBlank(c) && tail.ahead(0)) ||
                              (c == u'<' && at(p, u"<!--") && commentEnd.ahead(1));
        const bool commentEndHere = commentEnd.ahead(0) || (c == u'-' && at(p, u"-->") && tail.ahead(2));
        const bool afterAmount = tail.ahead(0) || (at(p + 1, u"&nbsp;") && tail.ahead(6));
        const bool amountHere =
            isAmountCharacter(c, forms.spaceInAmounts) && (amount.ahead(0) || afterAmount);
        bool start = symbolHere || amountHere;
        if (!start && p > 0 && chars[p - 1] == u'>')
            start = throughOneTag(p, symbolAt) || (forms.trailingSymbol && throughOneTag(p, amountAt));
        if (!start && forms.shopForm && (isBlank(c) || c == u'<')) start = throughOneTag(p, symbolAt);
        if (start) starts.push_back(p);
        tail.push(tailHere);
        commentEnd.push(commentEndHere);
        amount.push(amountHere);
    }
    std::reverse(starts.begin(), starts.end());
    return MatchStarts(std::move(starts), length);
}

MatchStarts MatchStarts::atLiteral(const icu::UnicodeString& text, std::u16string_view literal, bool behind) {
    const auto size = static_cast<int32_t>(literal.size());
    std::vector<int32_t> starts;
    for (int32_t at = text.indexOf(literal.data(), size, 0); at >= 0;
         at = text.indexOf(literal.data(), size, at + 1)) {
        starts.push_back(behind ? at + size : at);
    }
    return MatchStarts(std::move(starts), text.length());
}

std::int32_t MatchStarts::next(std::int32_t from) const {
    auto found = std::lower_bound(starts_.begin(), starts_.end(), from);
    return found == starts_.end() ? length_ : *found;
}
