/*
 * Each callback has a default body, so an implementer overrides just the ones it wants. The scroll
 * view asks respondsTo before each call, and answeredBy works out the answer from the overrides of
 * the implementing class.
 */
#pragma once
// What a scroll view tells its delegate as it scrolls, is dragged and decelerates.
#include "platform/foundation/OpSet.hpp"
#include "platform/ui/Geometry.hpp"

namespace ui {

// Only declared, since the scroll view's header includes this one.
class ScrollView;

// Overriding a callback is not enough: respondsTo says no by default, and the scroll view then
// skips the call.
class ScrollViewDelegate {
  public:
    // One value for each callback below; a new callback needs its value here, its line in
    // answeredBy and a check where it is called.
    enum class Op {
        didScroll,
        willBeginDragging,
        willEndDragging,
        didEndDragging,
        didEndDecelerating,
        didEndScrollingAnimation,
        shouldScrollToTop,
        didScrollToTop
    };
    virtual ~ScrollViewDelegate() = default;
    // Implementers answer respondsTo with answeredBy<Self>().contains(op).
    virtual bool respondsTo(Op) const { return false; }
    // The optional operations the implementing class D overrides.
    template <class D> static constexpr foundation::OpSet<Op> answeredBy() {
        return foundation::OpSet<Op>{}
            .with(Op::didScroll, FOUNDATION_OVERRIDES(D, ScrollViewDelegate, scrollViewDidScroll))
            .with(Op::willBeginDragging,
                  FOUNDATION_OVERRIDES(D, ScrollViewDelegate, scrollViewWillBeginDragging))
            .with(Op::willEndDragging, FOUNDATION_OVERRIDES(D, ScrollViewDelegate, scrollViewWillEndDragging))
            .with(Op::didEndDragging, FOUNDATION_OVERRIDES(D, ScrollViewDelegate, scrollViewDidEndDragging))
            .with(Op::didEndDecelerating,
                  FOUNDATION_OVERRIDES(D, ScrollViewDelegate, scrollViewDidEndDecelerating))
            .with(Op::didEndScrollingAnimation,
                  FOUNDATION_OVERRIDES(D, ScrollViewDelegate, scrollViewDidEndScrollingAnimation))
            .with(Op::shouldScrollToTop,
                  FOUNDATION_OVERRIDES(D, ScrollViewDelegate, scrollViewShouldScrollToTop))
            .with(Op::didScrollToTop, FOUNDATION_OVERRIDES(D, ScrollViewDelegate, scrollViewDidScrollToTop));
    }
    virtual void scrollViewDidScroll(ScrollView&) {}
    virtual void scrollViewWillBeginDragging(ScrollView&) {}
    // The target is passed by reference: what is written to it is where the content goes.
    virtual void scrollViewWillEndDragging(ScrollView&, Point /*velocity*/, Point& /*targetOffset*/) {}
    virtual void scrollViewDidEndDragging(ScrollView&, bool /*willDecelerate*/) {}
    virtual void scrollViewDidEndDecelerating(ScrollView&) {}
    virtual void scrollViewDidEndScrollingAnimation(ScrollView&) {}
    // Yes by default, as when there is no delegate.
    virtual bool scrollViewShouldScrollToTop(ScrollView&) { return true; }
    virtual void scrollViewDidScrollToTop(ScrollView&) {}
};

} // namespace ui
