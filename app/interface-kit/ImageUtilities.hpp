#pragma once
// Images drawn from other images: a flat tint that keeps the shape, a solid background, key images
// with one or two lines of text, and a composed square icon encoded as JPEG. All draw at the main
// screen's scale.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/Color.hpp"
#include "platform/graphics/Font.hpp"
#include "platform/graphics/Image.hpp"

// A 1 × 1 point image of one colour (buttons stretch it as their highlighted background).
graphics::Image solidImage(const graphics::Color& color);

// The image's shape (its alpha) filled with `color` (a colour burn, then source-in); none for an
// image without a bitmap (a system symbol).
std::optional<graphics::Image> tinted(const graphics::Image& image, const graphics::Color& color);

// An opaque image of the image's size: the background colour, then the image (tinted first when a
// tint is given) over it.
graphics::Image withBackgroundColor(const graphics::Image& image, std::optional<graphics::Color> tint,
                                    const graphics::Color& background);

// The base image with two centred texts: the upper one a quarter down (less a quarter of its
// height), the lower one from the middle down.
graphics::Image imageWithText(const std::string& upperText, const std::string& lowerText,
                              const graphics::Image& base, const graphics::Color& color,
                              const graphics::Font& font);
// The base image with one text centred both ways.
graphics::Image imageWithFittedText(const std::string& text, const graphics::Image& base,
                                    const graphics::Color& color, const graphics::Font& font);

// An opaque square of `side` points: the background filling it (aspect fill) and the foreground at
// half the side (aspect fit) at (side / 4, 0.85 × side / 4), as JPEG at quality 1; none when no
// image could be made or encoded.
std::optional<std::vector<std::uint8_t>> composedIconData(const graphics::Image& background,
                                                          const graphics::Image& foreground, double side);
