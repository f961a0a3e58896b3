#pragma once
// What the graph view asks of its owner: the number of points and each point's value.
class KTGraphView;

class KTGraphViewDataSource {
  public:
    virtual ~KTGraphViewDataSource() = default;
    virtual int numberOfPointsIn(KTGraphView& graphView) = 0;
    virtual double graphViewYValue(KTGraphView& graphView, int index) = 0;
    // Never asked by the view; kept for owners that plot against their own x values.
    virtual double graphViewXValue(KTGraphView&, int) { return 0; }
};
