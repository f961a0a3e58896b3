#pragma once
// Well-formed UTF-8: the one form of text inside the system. Text from outside (a file, a pipe,
// the clipboard, a link, a browser's message) is made so where it enters, so nothing further in
// (the expression engine, the text layout) meets bytes it cannot read.
#include <string>
#include <string_view>

#include <unicode/unistr.h>

namespace foundation {

// Whether `text` is well-formed UTF-8 (no overlong forms, surrogates or code points past U+10FFFF).
bool isValidUtf8(std::string_view text);
// `text` with every ill-formed sequence replaced by U+FFFD.
std::string validUtf8(std::string_view text);
// Text that came from outside: well-formed UTF-8 with neither ill-formed sequences nor NUL, each
// replaced by U+FFFD (a NUL would end the text for C interfaces and shows as nothing).
std::string textFromOutside(std::string_view text);
// ICU's text as UTF-8.
std::string toUtf8(const icu::UnicodeString& text);

} // namespace foundation
