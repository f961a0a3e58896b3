#pragma once
// What the graph view tells its owner during a touch: the point under the finger and the end of
// the touch. Both operations are optional; the view sends them only after respondsTo says yes.
#include "platform/foundation/OpSet.hpp"

class KTGraphView;

class KTGraphViewDelegate {
  public:
    enum class Op { didSelect, touchesEnded };
    virtual ~KTGraphViewDelegate() = default;
    virtual bool respondsTo(Op) const { return false; }

    // value and index of the nearest point, x its horizontal position in the view.
    virtual void graphViewDidSelect(KTGraphView&, double /*value*/, int /*index*/, double /*x*/) {}
    virtual void graphViewTouchesEnded(KTGraphView&) {}

    template <class D> static constexpr foundation::OpSet<Op> answeredBy() {
        return foundation::OpSet<Op>{}
            .with(Op::didSelect, FOUNDATION_OVERRIDES(D, KTGraphViewDelegate, graphViewDidSelect))
            .with(Op::touchesEnded, FOUNDATION_OVERRIDES(D, KTGraphViewDelegate, graphViewTouchesEnded));
    }
};
