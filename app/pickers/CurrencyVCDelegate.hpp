#pragma once
// The opener of the currency picker. Both messages are optional; the picker sends one only when
// the delegate answers it.
#include <string>

#include "platform/foundation/OpSet.hpp"

class CurrencyVCDelegate {
  public:
    enum class Op { selectionChanged, selectedWithCode };

    virtual ~CurrencyVCDelegate() = default;
    virtual bool respondsTo(Op) const { return false; }

    // A pick in input, output or base mode has been written to the settings.
    virtual void currencyVCSelectionChanged() {}
    // After every pick, in every mode.
    virtual void currencySelectedWithCode(const std::string&) {}

    template <class D> static constexpr foundation::OpSet<Op> answeredBy() {
        using B = CurrencyVCDelegate;
        return foundation::OpSet<Op>{}
            .with(Op::selectionChanged, FOUNDATION_OVERRIDES(D, B, currencyVCSelectionChanged))
            .with(Op::selectedWithCode, FOUNDATION_OVERRIDES(D, B, currencySelectedWithCode));
    }
};
