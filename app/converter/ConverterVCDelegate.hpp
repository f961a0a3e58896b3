#pragma once
// What the converter screen may tell the screen that embeds it. The converter sends nothing yet;
// the home screen answers reloadBookmarks by reloading its bookmark panel.
#include "platform/foundation/OpSet.hpp"

class ConverterVCDelegate {
  public:
    enum class Op { reloadBookmarks };
    virtual ~ConverterVCDelegate() = default;
    virtual bool respondsTo(Op) const { return false; }
    template <class D> static constexpr foundation::OpSet<Op> answeredBy() {
        return foundation::OpSet<Op>{}.with(Op::reloadBookmarks,
                                            FOUNDATION_OVERRIDES(D, ConverterVCDelegate, reloadBookmarks));
    }
    virtual void reloadBookmarks() {}
};
