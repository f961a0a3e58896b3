#pragma once
// What the converter model tells its screen. Every operation is optional; the model sends one only
// when the delegate answers it.
#include <optional>

#include "app/converter/ConverterInputDisplay.hpp"
#include "app/converter/ConverterInputRules.hpp"
#include "app/converter/ConverterNotice.hpp"
#include "app/converter/ConverterResult.hpp"
#include "platform/foundation/OpSet.hpp"

// Which rows of a currency change moved, and whether to animate them.
struct ConverterCurrencyChange {
    bool animated = false;
    bool inputChanged = false;
    bool outputChanged = false;
};

class ConverterModelDelegate {
  public:
    enum class Op {
        inputChanged,
        resultChanged,
        currenciesChanged,
        playFeedback,
        shake,
        showNotice,
        refreshTheme,
        arrangeKeys,
    };

    virtual ~ConverterModelDelegate() = default;
    virtual bool respondsTo(Op) const { return false; }

    // After every evaluation of the input text.
    virtual void converterInputChanged(const ConverterInputDisplay&) {}
    // After every conversion; none when no rate could be found (nothing to show).
    virtual void converterResultChanged(const std::optional<ConverterResult>&) {}
    // The shown pair was read again from the settings.
    virtual void converterCurrenciesChanged(const ConverterCurrencyChange&) {}
    // A feedback kind (0 to 17) to play.
    virtual void converterPlayFeedback(int) {}
    virtual void converterShake(ShakeTarget) {}
    virtual void converterShowNotice(const ConverterNotice&) {}
    // The screen's theme refresh (after the pair or custom-rate commands).
    virtual void converterRefreshTheme() {}
    // The keypad should place its keys again (after the fee commands).
    virtual void converterArrangeKeys() {}

    template <class D> static constexpr foundation::OpSet<Op> answeredBy() {
        using B = ConverterModelDelegate;
        return foundation::OpSet<Op>{}
            .with(Op::inputChanged, FOUNDATION_OVERRIDES(D, B, converterInputChanged))
            .with(Op::resultChanged, FOUNDATION_OVERRIDES(D, B, converterResultChanged))
            .with(Op::currenciesChanged, FOUNDATION_OVERRIDES(D, B, converterCurrenciesChanged))
            .with(Op::playFeedback, FOUNDATION_OVERRIDES(D, B, converterPlayFeedback))
            .with(Op::shake, FOUNDATION_OVERRIDES(D, B, converterShake))
            .with(Op::showNotice, FOUNDATION_OVERRIDES(D, B, converterShowNotice))
            .with(Op::refreshTheme, FOUNDATION_OVERRIDES(D, B, converterRefreshTheme))
            .with(Op::arrangeKeys, FOUNDATION_OVERRIDES(D, B, converterArrangeKeys));
    }
};
