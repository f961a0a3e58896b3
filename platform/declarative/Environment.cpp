/*
 * An explicit foreground colour wins; without one, the dark scheme gives white, otherwise black.
 */
#include "platform/declarative/Environment.hpp"

namespace declarative {

graphics::Color Environment::resolvedForeground() const {
    if (foregroundColor) return *foregroundColor;
    return colorScheme == ColorScheme::dark ? graphics::Color::white(1) : graphics::Color::black();
}

} // namespace declarative
