#pragma once
// Told when a walkthrough has been dismissed; optional.
#include "platform/foundation/OpSet.hpp"

class KTWalkThroughDelegate {
  public:
    enum class Op { walkthroughDidDismissed };
    virtual ~KTWalkThroughDelegate() = default;
    // Implementers answer with answeredBy<Self>().contains(op).
    virtual bool respondsTo(Op) const { return false; }
    template <class D> static constexpr foundation::OpSet<Op> answeredBy() {
        return foundation::OpSet<Op>{}.with(
            Op::walkthroughDidDismissed,
            FOUNDATION_OVERRIDES(D, KTWalkThroughDelegate, walkthroughDidDismissed));
    }
    virtual void walkthroughDidDismissed() {}
};
