#pragma once
// Icons drawn with 1-point strokes into a drawing context the caller opened (the key and stepper
// images): a check mark, a plus sign, two chevrons and the swap key's two arrowed arcs.
#include "platform/graphics/Color.hpp"
#include "platform/graphics/Geometry.hpp"
#include "platform/graphics/GraphicsContext.hpp"

// Through (0.27083, 0.54167), (0.41667, 0.6875) and (0.75, 0.35417) of the rectangle.
void drawCheckmark(graphics::GraphicsContext& ctx, const graphics::Color& color, const graphics::Rect& rect);
// A horizontal and a vertical line through the middle of the rectangle inset by 5 points.
void drawPlus(graphics::GraphicsContext& ctx, const graphics::Color& color, const graphics::Rect& rect);
// Chevrons in the rectangle inset by 5 points, pointing left or right.
void drawLeftChevron(graphics::GraphicsContext& ctx, const graphics::Color& color,
                     const graphics::Rect& rect);
void drawRightChevron(graphics::GraphicsContext& ctx, const graphics::Color& color,
                      const graphics::Rect& rect);
// The lower arc in colour B, the upper arc in colour A, each with a barb, around the centre of a
// width × width square (radius width / 3); height places the barbs.
void drawSwapArcs(graphics::GraphicsContext& ctx, const graphics::Color& colorA,
                  const graphics::Color& colorB, double width, double height, double lineWidth);
