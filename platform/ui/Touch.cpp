/*
 * Converts a touch's stored window positions into a view's coordinates on request, leaving them
 * unchanged for a null view.
 */
#include "platform/ui/Touch.hpp"

#include "platform/ui/View.hpp"

namespace ui {

Point Touch::location(const View* in) const {
    return in ? in->convertPointFrom(windowLocation, nullptr) : windowLocation;
}
Point Touch::previousLocation(const View* in) const {
    return in ? in->convertPointFrom(previousWindowLocation, nullptr) : previousWindowLocation;
}

} // namespace ui
