/*
 * Defines the optional questions and notices a presentation controller can address to its
 * delegate. Each operation pairs a virtual method, whose default body is harmless, with an `Op`
 * value that `respondsTo` reports. An implementer overrides the methods it wants and answers
 * `respondsTo` from the compile-time set that `answeredBy` builds, so a caller can tell a real
 * answer from a default.
 */
#pragma once
// What a presentation controller asks and tells its delegate: the style to adapt to, and
// interactive dismissal; popovers also ask before presenting and tell after dismissal.
#include "platform/foundation/OpSet.hpp"
#include "platform/ui/ModalPresentationStyle.hpp"
#include "platform/ui/Traits.hpp"

namespace ui {

class PresentationController;
class PopoverPresentationController;

class AdaptivePresentationControllerDelegate {
  public:
    enum class Op {
        adaptivePresentationStyle,
        presentationControllerShouldDismiss,
        presentationControllerWillDismiss,
        presentationControllerDidDismiss,
        prepareForPopoverPresentation,
        popoverDidDismiss
    };
    // Answers false for every operation until overridden, so a class that overrides only the
    // methods still reports none of them.
    virtual ~AdaptivePresentationControllerDelegate() = default;
    // Implementers answer respondsTo with answeredBy<Self>().contains(op).
    virtual bool respondsTo(Op) const { return false; }
    // The optional operations the implementing class D overrides.
    template <class D> static constexpr foundation::OpSet<Op> answeredBy() {
        // The set depends on the type named as `D`, not on the object's dynamic type, so a
        // subclass with further overrides needs its own `respondsTo`. A new operation needs its
        // enumerator, its virtual method and a `with` entry here.
        return foundation::OpSet<Op>{}
            .with(Op::adaptivePresentationStyle,
                  FOUNDATION_OVERRIDES(D, AdaptivePresentationControllerDelegate, adaptivePresentationStyle))
            .with(Op::presentationControllerShouldDismiss,
                  FOUNDATION_OVERRIDES(D, AdaptivePresentationControllerDelegate,
                                       presentationControllerShouldDismiss))
            .with(Op::presentationControllerWillDismiss,
                  FOUNDATION_OVERRIDES(D, AdaptivePresentationControllerDelegate,
                                       presentationControllerWillDismiss))
            .with(Op::presentationControllerDidDismiss,
                  FOUNDATION_OVERRIDES(D, AdaptivePresentationControllerDelegate,
                                       presentationControllerDidDismiss))
            .with(Op::prepareForPopoverPresentation,
                  FOUNDATION_OVERRIDES(D, AdaptivePresentationControllerDelegate,
                                       prepareForPopoverPresentation))
            .with(Op::popoverDidDismiss,
                  FOUNDATION_OVERRIDES(D, AdaptivePresentationControllerDelegate, popoverDidDismiss));
    }
    // `none` is the answer of a delegate with no style of its own to ask for.
    virtual ModalPresentationStyle adaptivePresentationStyle(PresentationController&,
                                                             const TraitCollection&) {
        return ModalPresentationStyle::none;
    }
    // Dismissal is allowed unless an override refuses it.
    virtual bool presentationControllerShouldDismiss(PresentationController&) { return true; }
    virtual void presentationControllerWillDismiss(PresentationController&) {}
    virtual void presentationControllerDidDismiss(PresentationController&) {}
    virtual void prepareForPopoverPresentation(PopoverPresentationController&) {}
    virtual void popoverDidDismiss(PopoverPresentationController&) {}
};

} // namespace ui
