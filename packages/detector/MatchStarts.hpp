#pragma once
// Where in a text a match of an amount pattern can begin. Every amount pattern holds one of the
// currency's symbols, so a search only needs to try the positions from which a symbol can be
// reached the way the pattern allows; the regular-expression engine would otherwise try every
// position of the text, which makes long pages slow. A filter is always a superset of the real
// starts, so searching with it finds exactly what a full search finds.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <unicode/unistr.h>

class MatchStarts {
  public:
    // The text patterns: an opening ("(" and a blank or "(", one of them, or the start of the
    // text), then a symbol, or an amount followed by an optional "&nbsp;", blanks and a symbol.
    // `spaceInAmounts` when amounts may hold plain spaces. None when a symbol holds pattern
    // syntax that a literal search cannot follow.
    static std::optional<MatchStarts> forTextPattern(const icu::UnicodeString& text,
                                                     const std::vector<std::string>& symbols,
                                                     bool spaceInAmounts);
    // The markup pattern: at a symbol; at an amount that reaches a symbol through "&nbsp;",
    // comments and blanks; right behind a ">" where blanks and at most one tag lead to a symbol
    // (or, with the trailing-symbol forms, to an amount); with the shop form also where blanks
    // and one tag lead to a symbol.
    struct MarkupForms {
        bool spaceInAmounts = false;
        bool shopForm = false;
        bool trailingSymbol = false;
    };
    static std::optional<MatchStarts> forMarkupPattern(const icu::UnicodeString& text,
                                                       const std::vector<std::string>& symbols,
                                                       MarkupForms forms);

    // For patterns that begin with a fixed text or right behind one: the positions where
    // `literal` begins, or with `behind` the positions right after it.
    static MatchStarts atLiteral(const icu::UnicodeString& text, std::u16string_view literal, bool behind);

    // The first position at or after `from` where a match may begin; the text's length when none.
    std::int32_t next(std::int32_t from) const;

  private:
    MatchStarts(std::vector<std::int32_t> starts, std::int32_t length)
        : starts_(std::move(starts)), length_(length) {}
    // In increasing order.
    std::vector<std::int32_t> starts_;
    std::int32_t length_;
};
