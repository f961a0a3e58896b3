#pragma once
// Bumped by every visual change of a view or layer; hosts redraw when it moves.
#include <cstdint>

namespace ui {

std::uint64_t displayGeneration();
void markDisplayChanged();

} // namespace ui
