/*
 * Turns values into slices by their share of the sum, and lays one cell for each slice over the
 * others in the same rectangle. The slices are computed afresh whenever the geometry closure runs.
 */
#include "app/charts/PieChartRow.hpp"

#include <cmath>
#include <numeric>
#include <string>

#include "app/charts/PieChartCell.hpp"
#include "platform/declarative/GeometryReader.hpp"
#include "platform/declarative/Stack.hpp"
#include "platform/foundation/UUID.hpp"

using namespace declarative;

std::vector<PieSlice> PieChartRow::slices() const {
    std::vector<PieSlice> out;
    double sum = std::accumulate(data.begin(), data.end(), 0.0);
    // The finite test also catches a NaN or infinite value in the data, which would spoil the
    // angles of the slices.
    if (data.empty() || sum == 0 || !std::isfinite(sum)) return out;
    double angle = 0;
    for (double v : data) {
        // Each slice starts at the exact end of the previous one, so no gaps open up. Values 1, 1,
        // 2 sum to 4 and give 0 to 90, 90 to 180 and 180 to 360 degrees.
        PieSlice s{foundation::makeUUID(), angle, angle + v / sum * 360, v, v / sum};
        angle = s.endDeg;
        out.push_back(std::move(s));
    }
    return out;
}

AnyView PieChartRow::body(const Environment&) const {
    auto self = *this;
    return GeometryReader([self](const GeometryProxy& g) {
        auto slices = self.slices();
        std::vector<AnyView> cells;
        // The views are identified by index because each call of slices() makes new UUIDs; with
        // those, a redraw would look like a set of new cells and lose their shown state.
        for (std::size_t i = 0; i < slices.size(); ++i)
            cells.push_back(AnyView(PieChartCell{.rect = g.localFrame(),
                                                 .startDeg = slices[i].startDeg,
                                                 .endDeg = slices[i].endDeg,
                                                 .index = static_cast<int>(i),
                                                 .backgroundColor = self.backgroundColor,
                                                 .accentColor = self.accentColor})
                                .id(std::to_string(i)));
        return ZStack(cells);
    });
}
