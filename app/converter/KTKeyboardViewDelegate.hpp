/*
 * An abstract receiver for keypad messages, paired with a way to ask which messages a given
 * receiver handles. An Op value names a message, respondsTo says whether the receiver wants it,
 * and the virtual method of the same name carries it out. A concrete delegate overrides the
 * methods it needs and can derive its set of operations from those overrides with answeredBy. The
 * sender is expected to ask respondsTo first, because the empty default bodies make an unanswered
 * message vanish without an error.
 */
#pragma once
// What the keypad tells the converter screen: one message per key, popup item or key command.
// Every operation is optional; the keypad sends one only when the delegate answers it.
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/OpSet.hpp"
#include "platform/ui/View.hpp"

namespace ui {
class View;
}

// Nothing here is pure virtual, so a subclass compiles with whatever subset it overrides. A
// misspelt or wrongly typed method is therefore not caught by the base class; marking it override
// in the subclass makes the compiler check it.
class KTKeyboardViewDelegate {
  public:
    // Each enumerator has the exact name of a virtual method below. A new message needs three
    // matching additions: the enumerator, the method with an empty body, and its line in
    // answeredBy.
    enum class Op {
        kbBookmark,
        kbBookmarkWithTitle,
        kbUndo,
        kbRedo,
        kbCopy,
        kbPasteWithDisableHaptic,
        kbAllClear,
        kbBackspaceTapped,
        kbNumberBtnTappedWithValueString,
        kbDecimalBtnTappedWithValueString,
        kbOperatorTappedWithValueString,
        kbPercentageTappedWithValueString,
        kbPlusMinusTappedWithValueString,
        kbOpenBracketTappedWithValueString,
        kbCloseBracketTappedWithValueString,
        kbEqlToTappedWithSender,
        kbSettingsBtnTappedWithSender,
        kbQuickActionBtnTappedWithSender,
        kbAddTransactionfee,
        kbSubTransactionfee,
        kbShareBtnTapped,
        kbQuickCurrencyChangeWithCurrencyArray,
        kbCustomRateWithCurrencyArray,
        kbMoreContentBtnTappedWithSender,
        kbGraphBtnTappedWithSender,
        kbExchangeBoardBtnTappedWithSender,
        kbOpenBookmarkBtnTappedWithSender,
        kbOpenFavCurrencyBtnTappedWithSender,
        kbOpenDenominationBtnTappedWithSender,
        kbSwapBtnTapped,
        kbACBtnTapped,
        kbShowCamera,
        kbConvertTogether,
    };
    using Sender = std::shared_ptr<ui::View>;

    // Virtual, so that a delegate destroyed through a pointer to this class runs its own
    // destructor.
    virtual ~KTKeyboardViewDelegate() = default;
    // Answers no for every operation by default. Overriding a message method is not enough to
    // receive it: the subclass must override this too, or senders that ask first will skip it.
    virtual bool respondsTo(Op) const { return false; }

    // Sent by the "add_bookmark" item of the equal key's popup; the variant with a title has an
    // item and a message of its own.
    virtual void kbBookmark() {}
    virtual void kbBookmarkWithTitle() {}
    virtual void kbUndo() {}
    virtual void kbRedo() {}
    virtual void kbCopy() {}
    virtual void kbPasteWithDisableHaptic(bool) {}
    virtual void kbAllClear() {}
    virtual void kbBackspaceTapped() {}
    virtual void kbNumberBtnTappedWithValueString(const std::string&) {}
    // Always ".", whatever the key shows.
    virtual void kbDecimalBtnTappedWithValueString(const std::string&) {}
    // "÷", "×", "−" or "+".
    virtual void kbOperatorTappedWithValueString(const std::string&) {}
    virtual void kbPercentageTappedWithValueString(const std::string&) {}
    // "₋" (the subscript minus).
    virtual void kbPlusMinusTappedWithValueString(const std::string&) {}
    virtual void kbOpenBracketTappedWithValueString(const std::string&) {}
    virtual void kbCloseBracketTappedWithValueString(const std::string&) {}
    // The equal key.
    virtual void kbEqlToTappedWithSender(const Sender&) {}
    // The settings key, or the settings popup's item.
    virtual void kbSettingsBtnTappedWithSender(const Sender&) {}
    // The custom-actions key.
    virtual void kbQuickActionBtnTappedWithSender(const Sender&) {}
    // Carries no amount. The popup item stores its fee under SettingsKey::taxValue just before
    // sending this, so the settings hold the fee to include.
    virtual void kbAddTransactionfee() {}
    // Sent by a fee item that was built while its fee was already applied. The popup does not
    // change the stored fee itself; reacting is left to the delegate.
    virtual void kbSubTransactionfee() {}
    virtual void kbShareBtnTapped() {}
    // Two currency codes as stored.
    virtual void kbQuickCurrencyChangeWithCurrencyArray(const std::vector<std::string>&) {}
    // The custom rate item sends the source code first and the target code second, both
    // upper-cased, unlike the pair message above. The number is the rate parsed from the item's
    // stored text.
    virtual void kbCustomRateWithCurrencyArray(const std::vector<std::string>&, double) {}
    // The view key, for these five.
    virtual void kbMoreContentBtnTappedWithSender(const Sender&) {}
    virtual void kbGraphBtnTappedWithSender(const Sender&) {}
    virtual void kbExchangeBoardBtnTappedWithSender(const Sender&) {}
    // Reached from two popups, the view key's and the equal key's; both pass the view key as the
    // sender.
    virtual void kbOpenBookmarkBtnTappedWithSender(const Sender&) {}
    virtual void kbOpenFavCurrencyBtnTappedWithSender(const Sender&) {}
    virtual void kbOpenDenominationBtnTappedWithSender(const Sender&) {}
    virtual void kbSwapBtnTapped() {}
    virtual void kbACBtnTapped() {}
    virtual void kbShowCamera() {}
    // The "Convert Together" item.
    virtual void kbConvertTogether() {}

    // Builds the set of operations that D overrides, as a constant expression when used as one. A
    // static method knows only the type it is given, so a class that derives from D and overrides
    // more messages has to ask with its own type, or its additions are missing from the set.
    template <class D> static constexpr foundation::OpSet<Op> answeredBy() {
        using B = KTKeyboardViewDelegate;
        // Starts from an empty set and passes a yes or no for each operation. An operation without
        // a line here would be left out even when D overrides its method.
        return foundation::OpSet<Op>{}
            .with(Op::kbBookmark, FOUNDATION_OVERRIDES(D, B, kbBookmark))
            .with(Op::kbBookmarkWithTitle, FOUNDATION_OVERRIDES(D, B, kbBookmarkWithTitle))
            .with(Op::kbUndo, FOUNDATION_OVERRIDES(D, B, kbUndo))
            .with(Op::kbRedo, FOUNDATION_OVERRIDES(D, B, kbRedo))
            .with(Op::kbCopy, FOUNDATION_OVERRIDES(D, B, kbCopy))
            .with(Op::kbPasteWithDisableHaptic, FOUNDATION_OVERRIDES(D, B, kbPasteWithDisableHaptic))
            .with(Op::kbAllClear, FOUNDATION_OVERRIDES(D, B, kbAllClear))
            .with(Op::kbBackspaceTapped, FOUNDATION_OVERRIDES(D, B, kbBackspaceTapped))
            .with(Op::kbNumberBtnTappedWithValueString,
                  FOUNDATION_OVERRIDES(D, B, kbNumberBtnTappedWithValueString))
            .with(Op::kbDecimalBtnTappedWithValueString,
                  FOUNDATION_OVERRIDES(D, B, kbDecimalBtnTappedWithValueString))
            .with(Op::kbOperatorTappedWithValueString,
                  FOUNDATION_OVERRIDES(D, B, kbOperatorTappedWithValueString))
            .with(Op::kbPercentageTappedWithValueString,
                  FOUNDATION_OVERRIDES(D, B, kbPercentageTappedWithValueString))
            .with(Op::kbPlusMinusTappedWithValueString,
                  FOUNDATION_OVERRIDES(D, B, kbPlusMinusTappedWithValueString))
            .with(Op::kbOpenBracketTappedWithValueString,
                  FOUNDATION_OVERRIDES(D, B, kbOpenBracketTappedWithValueString))
            .with(Op::kbCloseBracketTappedWithValueString,
                  FOUNDATION_OVERRIDES(D, B, kbCloseBracketTappedWithValueString))
            .with(Op::kbEqlToTappedWithSender, FOUNDATION_OVERRIDES(D, B, kbEqlToTappedWithSender))
            .with(Op::kbSettingsBtnTappedWithSender,
                  FOUNDATION_OVERRIDES(D, B, kbSettingsBtnTappedWithSender))
            .with(Op::kbQuickActionBtnTappedWithSender,
                  FOUNDATION_OVERRIDES(D, B, kbQuickActionBtnTappedWithSender))
            .with(Op::kbAddTransactionfee, FOUNDATION_OVERRIDES(D, B, kbAddTransactionfee))
            .with(Op::kbSubTransactionfee, FOUNDATION_OVERRIDES(D, B, kbSubTransactionfee))
            .with(Op::kbShareBtnTapped, FOUNDATION_OVERRIDES(D, B, kbShareBtnTapped))
            .with(Op::kbQuickCurrencyChangeWithCurrencyArray,
                  FOUNDATION_OVERRIDES(D, B, kbQuickCurrencyChangeWithCurrencyArray))
            .with(Op::kbCustomRateWithCurrencyArray,
                  FOUNDATION_OVERRIDES(D, B, kbCustomRateWithCurrencyArray))
            .with(Op::kbMoreContentBtnTappedWithSender,
                  FOUNDATION_OVERRIDES(D, B, kbMoreContentBtnTappedWithSender))
            .with(Op::kbGraphBtnTappedWithSender, FOUNDATION_OVERRIDES(D, B, kbGraphBtnTappedWithSender))
            .with(Op::kbExchangeBoardBtnTappedWithSender,
                  FOUNDATION_OVERRIDES(D, B, kbExchangeBoardBtnTappedWithSender))
            .with(Op::kbOpenBookmarkBtnTappedWithSender,
                  FOUNDATION_OVERRIDES(D, B, kbOpenBookmarkBtnTappedWithSender))
            .with(Op::kbOpenFavCurrencyBtnTappedWithSender,
                  FOUNDATION_OVERRIDES(D, B, kbOpenFavCurrencyBtnTappedWithSender))
            .with(Op::kbOpenDenominationBtnTappedWithSender,
                  FOUNDATION_OVERRIDES(D, B, kbOpenDenominationBtnTappedWithSender))
            .with(Op::kbSwapBtnTapped, FOUNDATION_OVERRIDES(D, B, kbSwapBtnTapped))
            .with(Op::kbACBtnTapped, FOUNDATION_OVERRIDES(D, B, kbACBtnTapped))
            .with(Op::kbShowCamera, FOUNDATION_OVERRIDES(D, B, kbShowCamera))
            .with(Op::kbConvertTogether, FOUNDATION_OVERRIDES(D, B, kbConvertTogether));
    }
};
