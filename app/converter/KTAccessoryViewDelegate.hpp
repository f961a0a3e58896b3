#pragma once
// What the number-key accessory bar reports. Every operation is optional; the bar sends one only
// when the delegate answers it.
#include "platform/foundation/OpSet.hpp"

class KTAccessoryViewDelegate {
  public:
    enum class Op { avAllClear, avBackspaceTapped, avSwapBtnTapped, avACBtnTapped };

    virtual ~KTAccessoryViewDelegate() = default;
    virtual bool respondsTo(Op) const { return false; }

    virtual void avAllClear() {}
    virtual void avBackspaceTapped() {}
    virtual void avSwapBtnTapped() {}
    virtual void avACBtnTapped() {}

    template <class D> static constexpr foundation::OpSet<Op> answeredBy() {
        using B = KTAccessoryViewDelegate;
        return foundation::OpSet<Op>{}
            .with(Op::avAllClear, FOUNDATION_OVERRIDES(D, B, avAllClear))
            .with(Op::avBackspaceTapped, FOUNDATION_OVERRIDES(D, B, avBackspaceTapped))
            .with(Op::avSwapBtnTapped, FOUNDATION_OVERRIDES(D, B, avSwapBtnTapped))
            .with(Op::avACBtnTapped, FOUNDATION_OVERRIDES(D, B, avACBtnTapped));
    }
};
