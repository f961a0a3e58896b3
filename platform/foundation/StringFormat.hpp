#pragma once
// Filling the string table's formats ("Paste error - %@") and capitalising texts by the locale.
// Arguments are only ever substituted: text from outside is never used as a format.
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/foundation/Locale.hpp"

namespace foundation {

// Replaces each "%@" of `format` by the next argument and "%%" by "%". A "%@" without an argument
// left becomes empty; any other "%" stays as it is.
std::string formatString(std::string_view format, std::initializer_list<std::string_view> arguments);

// Every word starting with a capital by the locale's rules ("nothing to undo" -> "Nothing To Undo");
// the capitals a word already has stay ("US dollar" -> "US Dollar").
std::string localizedCapitalized(std::string_view text, const Locale& locale = Locale::current());

} // namespace foundation
