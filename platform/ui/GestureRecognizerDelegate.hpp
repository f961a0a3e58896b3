#pragma once
// What a gesture recogniser asks its delegate: whether to begin, to share touches with another
// recogniser, to receive a touch.
#include "platform/foundation/OpSet.hpp"
#include "platform/ui/Touch.hpp"

namespace ui {

class GestureRecognizer;

class GestureRecognizerDelegate {
  public:
    enum class Op { shouldBegin, shouldRecognizeSimultaneously, shouldReceiveTouch };
    virtual ~GestureRecognizerDelegate() = default;
    // Implementers answer respondsTo with answeredBy<Self>().contains(op).
    virtual bool respondsTo(Op) const { return false; }
    // The optional operations the implementing class D overrides.
    template <class D> static constexpr foundation::OpSet<Op> answeredBy() {
        return foundation::OpSet<Op>{}
            .with(Op::shouldBegin,
                  FOUNDATION_OVERRIDES(D, GestureRecognizerDelegate, gestureRecognizerShouldBegin))
            .with(Op::shouldRecognizeSimultaneously,
                  FOUNDATION_OVERRIDES(D, GestureRecognizerDelegate, shouldRecognizeSimultaneously))
            .with(Op::shouldReceiveTouch,
                  FOUNDATION_OVERRIDES(D, GestureRecognizerDelegate, shouldReceiveTouch));
    }
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer&) { return true; }
    virtual bool shouldRecognizeSimultaneously(GestureRecognizer&, GestureRecognizer&) { return false; }
    virtual bool shouldReceiveTouch(GestureRecognizer&, const Touch&) { return true; }
};

} // namespace ui
