#pragma once
// What the converter panel tells the converter screen. The value of the input is required; the
// rest is sent only when the delegate answers it.
#include <memory>

#include "platform/foundation/OpSet.hpp"
#include "platform/ui/View.hpp"

class KTConverterViewDelegate {
  public:
    enum class Op {
        cvDismissKeyboard,
        cvInputCurrencyBtnTapped,
        cvOutputCurrencyBtnTapped,
        cvCustomRateBtnTapped
    };
    using Sender = std::shared_ptr<ui::View>;

    virtual ~KTConverterViewDelegate() = default;
    virtual bool respondsTo(Op) const { return false; }

    // The input evaluated to `value`.
    virtual void cvUpdateCalculationWithInputNumber(double value) = 0;
    // The title bar's "Dismiss" button.
    virtual void cvDismissKeyboard() {}
    // The input or output code or flag button.
    virtual void cvInputCurrencyBtnTappedWithSender(const Sender&) {}
    virtual void cvOutputCurrencyBtnTappedWithSender(const Sender&) {}
    // The custom-rate row's close button: the custom rate is switched off.
    virtual void cvCustomRateBtnTapped() {}

    template <class D> static constexpr foundation::OpSet<Op> answeredBy() {
        using B = KTConverterViewDelegate;
        return foundation::OpSet<Op>{}
            .with(Op::cvDismissKeyboard, FOUNDATION_OVERRIDES(D, B, cvDismissKeyboard))
            .with(Op::cvInputCurrencyBtnTapped,
                  FOUNDATION_OVERRIDES(D, B, cvInputCurrencyBtnTappedWithSender))
            .with(Op::cvOutputCurrencyBtnTapped,
                  FOUNDATION_OVERRIDES(D, B, cvOutputCurrencyBtnTappedWithSender))
            .with(Op::cvCustomRateBtnTapped, FOUNDATION_OVERRIDES(D, B, cvCustomRateBtnTapped));
    }
};
