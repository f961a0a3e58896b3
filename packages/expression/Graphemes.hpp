#pragma once
// User-perceived characters (extended grapheme clusters) of UTF-8 text, the unit every position
// of the expression engine counts in.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace expression_text {

// The text's characters, each as its own UTF-8 string. Invalid UTF-8 reads as U+FFFD.
std::vector<std::string> characters(std::string_view text);

// Locale-independent full Unicode lower-casing.
std::string lowercased(std::string_view text);
// The lower-cased form of one character: the character itself when lower-casing leaves it alone,
// else a view of `scratch`, which receives the lower-cased text.
std::string_view lowercasedCharacter(std::string_view character, std::string& scratch);

// The byte offset where each character of well-formed UTF-8 text begins, followed by the text's
// length; empty when every byte is a character of its own (ASCII without "\r\n"). Only the spans
// where a code point can join its neighbour go through the Unicode segmentation rules.
std::vector<std::uint32_t> characterStarts(std::string_view validUtf8);

} // namespace expression_text
