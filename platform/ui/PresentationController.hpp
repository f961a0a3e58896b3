#pragma once
// Places and decorates a presented controller's view in its container.
#include <memory>
#include <vector>

#include "platform/ui/AdaptivePresentationControllerDelegate.hpp"
#include "platform/ui/ModalPresentationStyle.hpp"
#include "platform/ui/View.hpp"

namespace ui {

class PanGestureRecognizer;
class ViewController;
class Window;

class PresentationController : public std::enable_shared_from_this<PresentationController> {
  public:
    PresentationController(std::shared_ptr<ViewController> presented,
                           std::shared_ptr<ViewController> presenting);
    virtual ~PresentationController() = default;

    std::shared_ptr<ViewController> presentedViewController() const { return presented_.lock(); }
    std::shared_ptr<ViewController> presentingViewController() const { return presenting_.lock(); }
    std::shared_ptr<View> containerView() const { return container_; }
    std::shared_ptr<View> presentedView() const;
    // The style asked for, and the one used after adapting to the traits.
    ModalPresentationStyle presentationStyle() const { return style_; }
    ModalPresentationStyle adaptivePresentationStyle() const { return adaptedStyle_; }
    TraitCollection traitCollection() const;
    void setDelegate(std::weak_ptr<AdaptivePresentationControllerDelegate> d) { delegate_ = std::move(d); }
    std::shared_ptr<AdaptivePresentationControllerDelegate> delegate() const { return delegate_.lock(); }

    // Sheets: the heights a card sheet of a compact width may take (the large one by default).
    enum class Detent { medium, large };
    bool isSheet() const;
    const std::vector<Detent>& detents() const { return detents_; }
    void setDetents(std::vector<Detent> d) { detents_ = std::move(d); }

    virtual Rect frameOfPresentedViewInContainerView() const;
    // The dimming behind sheets (a light shade) and popovers (none).
    virtual Color dimmingColor() const;
    virtual bool shouldRemovePresentersView() const;
    virtual void presentationTransitionWillBegin() {}
    virtual void presentationTransitionDidEnd(bool /*completed*/) {}
    virtual void dismissalTransitionWillBegin() {}
    virtual void dismissalTransitionDidEnd(bool /*completed*/) {}
    virtual void containerViewWillLayoutSubviews();
    virtual void containerViewDidLayoutSubviews() {}
    // A swipe down on a sheet or a tap outside a popover: asks the delegate, then dismisses.
    bool attemptInteractiveDismissal();

    // The set-up a presenting controller asks for, in this order.
    // The two controllers and the style asked for; with traits, the style adapts to them (popovers
    // and form sheets become sheets in a compact width unless the delegate says otherwise).
    void prepare(const std::shared_ptr<ViewController>& presented,
                 const std::shared_ptr<ViewController>& presenting, ModalPresentationStyle style,
                 const TraitCollection* traits);
    // The container over the window, with the dimming view of sheets and popovers (a tap on it is
    // an interactive dismissal); calls prepareForPresentation first.
    void installContainer(Window& window);
    // A sheet's swipe down dismisses it; when `place`, the view goes to `frame` in the container
    // with the rounded corners of sheets and popovers (custom animators place it themselves).
    void attachPresentedView(View& view, const Rect& frame, bool place);
    // After a dismissal: the presented view, its swipe and the container go.
    void removeContainer();

  protected:
    // Before the container goes on screen (popovers let their delegate prepare them).
    virtual void prepareForPresentation() {}
    // The presented view was placed at `frame` in the container (popovers add their arrow).
    virtual void didPlacePresentedView(View& /*view*/, const Rect& /*frame*/) {}
    // An interactive dismissal ended; `delegate` is the one it asked (popovers tell it once more).
    virtual void didDismissInteractively(AdaptivePresentationControllerDelegate* /*delegate*/) {}
    std::weak_ptr<ViewController> presented_;
    std::weak_ptr<ViewController> presenting_;
    std::shared_ptr<View> container_;
    ModalPresentationStyle style_ = ModalPresentationStyle::fullScreen;
    ModalPresentationStyle adaptedStyle_ = ModalPresentationStyle::fullScreen;
    std::weak_ptr<AdaptivePresentationControllerDelegate> delegate_;
    std::vector<Detent> detents_{Detent::large};
    std::shared_ptr<View> dimmingView_;
    std::shared_ptr<PanGestureRecognizer> sheetPan_;
};

} // namespace ui
