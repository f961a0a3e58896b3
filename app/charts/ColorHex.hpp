#pragma once
// Colours from hexadecimal text ("#4266E8", "FFF", "#80FF0000"): never fails, unreadable text
// gives black.
#include <string_view>

#include "platform/graphics/Color.hpp"

// The text is trimmed of everything that is not a letter, mark or digit at both ends; a
// hexadecimal number is read from its start (an optional 0x prefix, up to the first other
// character). The trimmed text's length in characters picks the form: 3 (RGB, each digit
// doubled), 6 (RRGGBB) or 8 (AARRGGBB, the alpha ignored); any other length gives black. The
// result is opaque sRGB.
graphics::Color colorWithHexString(std::string_view hexString);
