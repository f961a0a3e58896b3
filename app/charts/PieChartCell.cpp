/*
 * Draws a slice by filling its wedge and stroking the same wedge on top. The scale is 0 until the
 * view appears and sets its state, which brings the slice to full size.
 */
#include "app/charts/PieChartCell.hpp"

#include <algorithm>
#include <cmath>

#include "platform/declarative/Shape.hpp"
#include "platform/declarative/Stack.hpp"

using namespace declarative;

Path PieChartCell::slicePath() const {
    Path p;
    Point centre{rect.midX(), rect.midY()};
    double radius = std::min(rect.width(), rect.height()) * 0.5;
    // The arc takes radians, so 90 degrees become pi / 2. It ends at the end angle; the line then
    // draws one straight side and the close the other.
    p.addArc(centre, radius, startDeg * M_PI / 180, endDeg * M_PI / 180, false);
    p.addLine(centre);
    p.closeSubpath();
    return p;
}

AnyView PieChartCell::body(const Environment&) const {
    Path wedge = slicePath();
    StrokeStyle outline;
    outline.lineWidth = 2;
    auto shown = show;
    double scale = show.get() ? 1 : 0;
    return ZStack({Shape(wedge).fill(accentColor), Shape(wedge).stroke(backgroundColor, outline)})
        .scaleEffect(scale, scale)
        .onAppear([shown] { shown.set(true); });
}
