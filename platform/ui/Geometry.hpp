#pragma once
// The geometry, path and colour values of the graphics library, by the names the toolkit uses.
#include "platform/graphics/Color.hpp"
#include "platform/graphics/Geometry.hpp"
#include "platform/graphics/Path.hpp"

namespace ui {

using graphics::AffineTransform;
using graphics::Color;
using graphics::EdgeInsets;
using graphics::Path;
using graphics::Point;
using graphics::Rect;
using graphics::Size;

} // namespace ui
