#pragma once
// User-perceived characters (extended grapheme clusters) of UTF-8 text, the unit every position
// of the expression engine counts in.
#include <string>
#include <string_view>
#include <vector>

namespace expression_text {

// The text's characters, each as its own UTF-8 string. Invalid UTF-8 reads as U+FFFD.
std::vector<std::string> characters(std::string_view text);

// Locale-independent full Unicode lower-casing.
std::string lowercased(std::string_view text);

} // namespace expression_text
