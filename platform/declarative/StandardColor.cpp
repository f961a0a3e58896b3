/*
 * Converts a linear-light grey to sRGB with the standard two-part curve; linear 0.5 becomes about
 * 0.735.
 */
#include "platform/declarative/StandardColor.hpp"

#include <cmath>

namespace declarative {

graphics::Color StandardColor::linearGray(double white, double opacity) {
    double v = white <= 0.0031308 ? 12.92 * white : 1.055 * std::pow(white, 1 / 2.4) - 0.055;
    return {v, v, v, opacity};
}

} // namespace declarative
