#pragma once
// What the pencil prompt reports: the user asked to choose a double-tap action, or declined.
#include "platform/foundation/OpSet.hpp"

class KTApplePencilViewDelegate {
  public:
    enum class Op { apDoubleTapEnable, apCancel };
    virtual ~KTApplePencilViewDelegate() = default;
    virtual bool respondsTo(Op) const { return false; }
    virtual void apDoubleTapEnable() {}
    virtual void apCancel() {}

    template <class D> static constexpr foundation::OpSet<Op> answeredBy() {
        return foundation::OpSet<Op>{}
            .with(Op::apDoubleTapEnable,
                  FOUNDATION_OVERRIDES(D, KTApplePencilViewDelegate, apDoubleTapEnable))
            .with(Op::apCancel, FOUNDATION_OVERRIDES(D, KTApplePencilViewDelegate, apCancel));
    }
};
