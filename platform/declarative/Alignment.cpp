/*
 * Splits the spare length on each axis by alignment, then adds the shares to a container's origin
 * to place a box.
 */
#include "platform/declarative/Alignment.hpp"

namespace declarative {

double alignmentOffset(HorizontalAlignment a, double slack) {
    switch (a) {
    case HorizontalAlignment::leading:
        return 0;
    case HorizontalAlignment::center:
        return slack / 2;
    case HorizontalAlignment::trailing:
        return slack;
    }
    return 0;
}

double alignmentOffset(VerticalAlignment a, double slack) {
    switch (a) {
    case VerticalAlignment::top:
        return 0;
    case VerticalAlignment::center:
        return slack / 2;
    case VerticalAlignment::bottom:
        return slack;
    }
    return 0;
}

// A box 40 wide centred in a container 100 wide at x = 10 lands at 10 + 60 / 2 = 40; an oversized
// one gets negative slack.
graphics::Point Alignment::place(graphics::Size size, const graphics::Rect& container) const {
    return {container.origin.x + alignmentOffset(horizontal, container.size.width - size.width),
            container.origin.y + alignmentOffset(vertical, container.size.height - size.height)};
}

} // namespace declarative
