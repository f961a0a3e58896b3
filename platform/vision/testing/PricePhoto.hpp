#pragma once
// "Photos" of price tags for tests and benchmarks: dark text on paper, turned a little, with
// pixel noise, drawn with Cairo and Pango.
#include <string>
#include <vector>

#include "platform/graphics/Image.hpp"

namespace vision::testing {

struct PhotoText {
    std::string text;
    // A Pango font family ("DejaVu Sans").
    std::string font;
    // Pixels.
    double size = 48;
    // Centre of the text, normalised, origin at the top left.
    double cx = 0.5;
    double cy = 0.5;
};

graphics::Image pricePhoto(int width, int height, const std::vector<PhotoText>& lines, double degrees,
                           unsigned seed);

// The same picture stored a quarter turn anticlockwise, as a phone held upright stores it.
graphics::Image storedTurned(const graphics::Image& upright);

} // namespace vision::testing
