#pragma once
// The end of a long expression that a row of a given width can show. The expression's label cuts
// its head with "…" anyway; handing it only a tail wider than the row keeps a key press from
// shaping the whole expression again, however long it grows. Main thread only.
#include <string>

#include "platform/graphics/Font.hpp"

// `text` itself when it may fit in `room` points, else its end (whole characters) that is wider
// than `room` in whichever of the two fonts its characters are set.
std::string expressionTail(const std::string& text, double room, const graphics::Font& font,
                           const graphics::Font& smallFont);
