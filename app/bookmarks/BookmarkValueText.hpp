#pragma once
// The value editor's text: while typing and when saving, a value is
// [+-]digits[.digits][e[+-]digits], read in the C locale, whatever the user's locale, and it must
// be finite. The editor shows the value in that plain form, so no separator is rewritten.
#include <optional>
#include <string_view>

struct BookmarkValueText {
    // Whether the editor may hold `text` (empty is allowed, so the user can delete everything).
    static bool isAcceptable(std::string_view text);
    // The number of a non-empty acceptable text.
    static std::optional<double> value(std::string_view text);
};
