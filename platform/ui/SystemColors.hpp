/*
 * Palette shared by the controls, as free functions; those taking a UserInterfaceStyle can answer
 * differently per style, so callers pass their own current style.
 */
#pragma once
// The system colours the controls use.
#include "platform/graphics/Color.hpp"
#include "platform/ui/Traits.hpp"

namespace ui::systemColors {

graphics::Color blue();
graphics::Color label(UserInterfaceStyle style);
graphics::Color secondaryLabel(UserInterfaceStyle style);
graphics::Color systemBackground(UserInterfaceStyle style);
graphics::Color separator(UserInterfaceStyle style);
graphics::Color gray();
graphics::Color green();
graphics::Color red();

} // namespace ui::systemColors
