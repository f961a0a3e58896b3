#pragma once
// What the graph view asks of its owner: the number of points and each point's value, and
// optionally each point's place on the x-axis (a date, say), so that uneven gaps show as such.
#include "platform/foundation/OpSet.hpp"

class KTGraphView;

class KTGraphViewDataSource {
  public:
    enum class Op { xValue };
    virtual ~KTGraphViewDataSource() = default;
    virtual bool respondsTo(Op) const { return false; }

    virtual int numberOfPointsIn(KTGraphView& graphView) = 0;
    virtual double graphViewYValue(KTGraphView& graphView, int index) = 0;
    // Ascending along the series; without it the points stand evenly spaced.
    virtual double graphViewXValue(KTGraphView&, int /*index*/) { return 0; }

    template <class D> static constexpr foundation::OpSet<Op> answeredBy() {
        return foundation::OpSet<Op>{}.with(Op::xValue,
                                            FOUNDATION_OVERRIDES(D, KTGraphViewDataSource, graphViewXValue));
    }
};
