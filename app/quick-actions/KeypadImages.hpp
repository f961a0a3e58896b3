#pragma once
// Drawn images of the keypad: an image redrawn at another size and the swap key's arcs. All draw
// at the main screen's scale.
#include "app/preferences/FontMode.hpp"
#include "platform/graphics/Color.hpp"
#include "platform/graphics/Image.hpp"

class KeypadImages {
  public:
    KeypadImages() = delete;

    // The image drawn to fill exactly `size`; the image itself when it already has that size.
    static graphics::Image resized(const graphics::Image& image, graphics::Size size);
    // The swap key's two arrowed arcs in a `side` square: the upper in `upper`, the lower in `lower`.
    static graphics::Image swapArcs(const graphics::Color& upper, const graphics::Color& lower, double side,
                                    double lineWidth);
    // Their stroke by font mode: 0.8, 1.4, 2.0 and 3.0 points for modes 0 to 3.
    static double swapLineWidth(FontMode mode);
    // The screen scale the images are drawn at.
    static double scale();
};
