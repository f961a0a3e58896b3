/*
 * Turns the data into bars once the available size is known: values are scaled to the largest, the
 * touched bar is picked by comparing the touch fraction with the slot bounds, and bars and gaps
 * are sized from the same inner width.
 */
#include "app/charts/BarChartRow.hpp"

#include <algorithm>
#include <string>

#include "app/charts/BarChartCell.hpp"
#include "platform/declarative/GeometryReader.hpp"
#include "platform/declarative/Stack.hpp"

using namespace declarative;

double BarChartRow::scaledValue(std::size_t i) const {
    double largest = data.empty() ? 0 : *std::max_element(data.begin(), data.end());
    // The values 2, 4, 8 become 0.25, 0.5, 1. A series of zeros divides by 1 and stays at 0
    // instead of becoming not-a-number.
    return data[i] / (largest == 0 ? 1 : largest);
}

bool BarChartRow::isEnlarged(std::size_t i) const {
    double n = static_cast<double>(data.size()), t = touchLocation.get();
    // With 4 bars a touch at 0.3 lies between 0.25 and 0.5 and enlarges bar 1. A touch exactly on
    // a boundary, or a negative one, enlarges none.
    return t > static_cast<double>(i) / n && t < static_cast<double>(i + 1) / n;
}

AnyView BarChartRow::body(const Environment&) const {
    auto self = *this;
    return GeometryReader([self](const GeometryProxy& g) {
        double w = g.size.width;
        std::size_t n = self.data.size();
        std::vector<AnyView> bars;
        for (std::size_t i = 0; i < n; ++i) {
            bool big = self.isEnlarged(i);
            BarChartCell cell{.value = self.scaledValue(i),
                              .index = static_cast<int>(i),
                              .width = static_cast<float>(w - 22),
                              .numberOfDataPoints = static_cast<int>(n),
                              .accentColor = self.accentColor,
                              .gradient = self.gradient,
                              .touchLocation = self.touchLocation};
            bars.push_back(AnyView(cell)
                               .scaleEffect(big ? 1.4 : 1, big ? 1.1 : 1, UnitPoint::bottom())
                               .id(std::to_string(i)));
        }
        // Half a bar's width: for w = 180 and 5 bars, 158 / 15 is about 10.5 beside bars of 21.1.
        // An empty series would divide by zero here.
        double spacing = n == 0 ? 0 : (w - 22) / (3 * static_cast<double>(n));
        return HStack(VerticalAlignment::bottom, spacing, bars).padding(Edge::top | Edge::horizontal, 10);
    });
}
