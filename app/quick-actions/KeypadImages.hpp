#pragma once
// Drawn variants of the keypad's images: a flat tint that keeps the shape, a redraw at another
// size, and a one-colour square (buttons stretch it as their highlighted background). All draw at
// the main screen's scale.
#include <optional>

#include "app/preferences/FontMode.hpp"
#include "platform/graphics/Color.hpp"
#include "platform/graphics/Image.hpp"

class KeypadImages {
  public:
    KeypadImages() = delete;

    // The image's shape filled with `color`; none for a system symbol (it has no bitmap).
    static std::optional<graphics::Image> tinted(const graphics::Image& image, const graphics::Color& color);
    // The image drawn to fill exactly `size`; the image itself when it already has that size.
    static graphics::Image resized(const graphics::Image& image, graphics::Size size);
    // A 1 × 1 point image of one colour.
    static graphics::Image solid(const graphics::Color& color);
    // The swap key's two arrowed arcs around the centre of a `side` square: the upper in `upper`,
    // the lower in `lower`.
    static graphics::Image swapArcs(const graphics::Color& upper, const graphics::Color& lower, double side,
                                    double lineWidth);
    // Their stroke by font mode: 0.8, 1.4, 2.0 and 3.0 points for modes 0 to 3.
    static double swapLineWidth(FontMode mode);
    // The screen scale the images are drawn at.
    static double scale();
};
