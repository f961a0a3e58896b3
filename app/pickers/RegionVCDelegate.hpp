#pragma once
// The opener of the region picker: hears the picked region's locale identifier, when it answers.
#include <string>

#include "platform/foundation/OpSet.hpp"

class RegionVCDelegate {
  public:
    enum class Op { regionSelected };

    virtual ~RegionVCDelegate() = default;
    virtual bool respondsTo(Op) const { return false; }
    virtual void regionSelectedWithRegion(const std::string& /*localeIdentifier*/) {}

    template <class D> static constexpr foundation::OpSet<Op> answeredBy() {
        using B = RegionVCDelegate;
        return foundation::OpSet<Op>{}.with(Op::regionSelected,
                                            FOUNDATION_OVERRIDES(D, B, regionSelectedWithRegion));
    }
};
