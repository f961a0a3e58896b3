#pragma once
// What the quick-action list tells the converter to do. Every message is optional; the list sends
// one only when the delegate answers it.
#include <string>
#include <vector>

#include "platform/foundation/OpSet.hpp"

class QuickActionVCDelegate {
  public:
    enum class Op {
        kbToggleCurrencyRounding,
        kbShare,
        kbAddTransactionfee,
        kbSubTransactionfee,
        kbQuickCurrencyChangeWithCurrencyArray,
        kbCustomRateWithCurrencyArray,
        kbShowCamera,
        kbConvertTogether,
    };

    virtual ~QuickActionVCDelegate() = default;
    virtual bool respondsTo(Op) const { return false; }

    virtual void kbToggleCurrencyRounding() {}
    // Sent once the list has closed, so the converter can present its own sheet.
    virtual void kbShare() {}
    // The list has written the fee to `taxValue` before this arrives.
    virtual void kbAddTransactionfee() {}
    virtual void kbSubTransactionfee() {}
    // FROM and TO as stored.
    virtual void kbQuickCurrencyChangeWithCurrencyArray(const std::vector<std::string>&) {}
    // FROM and TO as stored; 1 FROM = rate TO.
    virtual void kbCustomRateWithCurrencyArray(const std::vector<std::string>&, double) {}
    // Never sent by the list (it opens the scanner itself); the keypad and shortcuts send it.
    virtual void kbShowCamera() {}
    // Sent once the list has closed after its "Convert Together" tile was tapped.
    virtual void kbConvertTogether() {}

    template <class D> static constexpr foundation::OpSet<Op> answeredBy() {
        using B = QuickActionVCDelegate;
        return foundation::OpSet<Op>{}
            .with(Op::kbToggleCurrencyRounding, FOUNDATION_OVERRIDES(D, B, kbToggleCurrencyRounding))
            .with(Op::kbShare, FOUNDATION_OVERRIDES(D, B, kbShare))
            .with(Op::kbAddTransactionfee, FOUNDATION_OVERRIDES(D, B, kbAddTransactionfee))
            .with(Op::kbSubTransactionfee, FOUNDATION_OVERRIDES(D, B, kbSubTransactionfee))
            .with(Op::kbQuickCurrencyChangeWithCurrencyArray,
                  FOUNDATION_OVERRIDES(D, B, kbQuickCurrencyChangeWithCurrencyArray))
            .with(Op::kbCustomRateWithCurrencyArray,
                  FOUNDATION_OVERRIDES(D, B, kbCustomRateWithCurrencyArray))
            .with(Op::kbShowCamera, FOUNDATION_OVERRIDES(D, B, kbShowCamera))
            .with(Op::kbConvertTogether, FOUNDATION_OVERRIDES(D, B, kbConvertTogether));
    }
};
