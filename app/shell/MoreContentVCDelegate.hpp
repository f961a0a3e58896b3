#pragma once
// What the more-content screen asks of its opener once it has been dismissed; both optional.
#include "platform/foundation/OpSet.hpp"

class MoreContentVCDelegate {
  public:
    enum class Op { kbBookmark, kbBookmarkWithTitle };
    virtual ~MoreContentVCDelegate() = default;
    // Implementers answer with answeredBy<Self>().contains(op).
    virtual bool respondsTo(Op) const { return false; }
    template <class D> static constexpr foundation::OpSet<Op> answeredBy() {
        return foundation::OpSet<Op>{}
            .with(Op::kbBookmark, FOUNDATION_OVERRIDES(D, MoreContentVCDelegate, kbBookmark))
            .with(Op::kbBookmarkWithTitle,
                  FOUNDATION_OVERRIDES(D, MoreContentVCDelegate, kbBookmarkWithTitle));
    }
    virtual void kbBookmark() {}
    virtual void kbBookmarkWithTitle() {}
};
