#pragma once
// The text operations of the lists' searches and section indexes.
#include <string>
#include <string_view>

// Case folding without a locale (Unicode's default), for substring matches.
std::string foldCase(std::string_view text);
// The first character (one code point) of a UTF-8 text; empty for an empty text.
std::string firstCharacter(const std::string& text);
