#pragma once
// View controllers: the life cycle of a screen (load, appear, layout, disappear) in the platform's
// order, child containment, presentation and dismissal (full screen, page and form sheets,
// popovers, custom presentations with a transitioning delegate), traits and size transitions,
// status-bar preferences and key commands.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/View.hpp"

namespace ui {

class NavigationController;
class PanGestureRecognizer;
class PresentationController;
class PopoverPresentationController;
class ViewControllerTransitioningDelegate;
class TransitionCoordinator;
class TransitionContext;
class ViewControllerAnimatedTransitioning;

enum class ModalPresentationStyle {
    automatic,
    fullScreen,
    pageSheet,
    formSheet,
    currentContext,
    custom,
    overFullScreen,
    overCurrentContext,
    popover,
    none
};
enum class ModalTransitionStyle { coverVertical, flipHorizontal, crossDissolve, partialCurl };
enum class StatusBarStyle { defaultStyle, lightContent, darkContent };

// A bar button of a navigation item.
struct BarButtonItem {
    std::string title;
    std::optional<graphics::Image> image;
    std::function<void()> action;
    std::string accessibilityIdentifier;
};

struct NavigationItem {
    std::string title;
    std::vector<BarButtonItem> leftBarButtonItems;
    std::vector<BarButtonItem> rightBarButtonItems;
    bool hidesBackButton = false;
    std::string backButtonTitle;
};

class ViewController : public Responder {
  public:
    ViewController();
    ~ViewController() override;

    // The root view, loaded on first use (loadView, then viewDidLoad).
    std::shared_ptr<View> view();
    bool isViewLoaded() const { return view_ != nullptr; }
    std::shared_ptr<View> viewIfLoaded() const { return view_; }
    // Replaces the root view (call from loadView).
    void setView(std::shared_ptr<View> view);
    void loadViewIfNeeded() { view(); }

    // Life cycle (overridable; call the base when overriding is not needed).
    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool /*animated*/) {}
    virtual void viewDidAppear(bool /*animated*/) {}
    virtual void viewWillDisappear(bool /*animated*/) {}
    virtual void viewDidDisappear(bool /*animated*/) {}
    virtual void viewWillLayoutSubviews() {}
    virtual void viewDidLayoutSubviews() {}
    virtual void viewSafeAreaInsetsDidChange() {}
    virtual void willMoveToParent(ViewController* /*parent*/) {}
    virtual void didMoveToParent(ViewController* /*parent*/) {}
    virtual void traitCollectionDidChange(const TraitCollection& /*previous*/) {}
    virtual void viewWillTransitionToSize(Size /*size*/, TransitionCoordinator& /*coordinator*/) {}

    enum class Appearance { disappeared, appearing, appeared, disappearing };
    Appearance appearance() const { return appearance_; }
    bool isBeingPresented() const { return beingPresented_; }
    bool isBeingDismissed() const { return beingDismissed_; }
    bool isMovingToParent() const { return movingToParent_; }
    bool isMovingFromParent() const { return movingFromParent_; }
    // Runs will/did appear or disappear for this controller and the children it forwards to.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();
    virtual bool shouldAutomaticallyForwardAppearanceMethods() const { return true; }

    const std::string& title() const { return title_; }
    void setTitle(std::string t);
    NavigationItem& navigationItem() { return navigationItem_; }
    TraitCollection traitCollection() const;
    UserInterfaceStyle overrideUserInterfaceStyle() const { return overrideStyle_; }
    void setOverrideUserInterfaceStyle(UserInterfaceStyle s);
    EdgeInsets additionalSafeAreaInsets() const { return additionalInsets_; }
    void setAdditionalSafeAreaInsets(EdgeInsets e);
    Size preferredContentSize() const { return preferredContentSize_; }
    void setPreferredContentSize(Size s) { preferredContentSize_ = s; }

    // Containment.
    std::shared_ptr<ViewController> parent() const { return parent_.lock(); }
    const std::vector<std::shared_ptr<ViewController>>& children() const { return children_; }
    // Calls child.willMoveToParent(this); the caller adds the child's view, then calls
    // child.didMoveToParent(this).
    void addChild(std::shared_ptr<ViewController> child);
    // Calls didMoveToParent(nullptr) (the caller called willMoveToParent(nullptr) and removed the view).
    void removeFromParent();
    NavigationController* navigationController() const;

    // Presentation.
    ModalPresentationStyle modalPresentationStyle() const { return presentationStyle_; }
    void setModalPresentationStyle(ModalPresentationStyle s) { presentationStyle_ = s; }
    ModalTransitionStyle modalTransitionStyle() const { return transitionStyle_; }
    void setModalTransitionStyle(ModalTransitionStyle s) { transitionStyle_ = s; }
    std::shared_ptr<ViewControllerTransitioningDelegate> transitioningDelegate() const {
        return transitioningDelegate_.lock();
    }
    void setTransitioningDelegate(std::weak_ptr<ViewControllerTransitioningDelegate> d) {
        transitioningDelegate_ = std::move(d);
    }
    bool isModalInPresentation() const { return modalInPresentation_; }
    void setModalInPresentation(bool m) { modalInPresentation_ = m; }
    bool definesPresentationContext() const { return definesContext_; }
    void setDefinesPresentationContext(bool d) { definesContext_ = d; }
    // The presentation controller of this controller's presentation (made on first ask for a
    // popover's setup before presenting).
    std::shared_ptr<PresentationController> presentationController();
    std::shared_ptr<PopoverPresentationController> popoverPresentationController();
    std::shared_ptr<ViewController> presentedViewController() const { return presented_; }
    std::shared_ptr<ViewController> presentingViewController() const { return presenting_.lock(); }
    void present(std::shared_ptr<ViewController> controller, bool animated,
                 std::function<void()> completion = {});
    // The coordinator of the presentation or dismissal under way (on both controllers), if any.
    std::shared_ptr<TransitionCoordinator> transitionCoordinator() const { return coordinator_; }
    // Dismisses what this controller presented (or, with nothing presented, this controller).
    void dismiss(bool animated, std::function<void()> completion = {});

    // Status bar.
    virtual bool prefersStatusBarHidden() const { return false; }
    virtual StatusBarStyle preferredStatusBarStyle() const { return StatusBarStyle::defaultStyle; }
    virtual std::shared_ptr<ViewController> childForStatusBarHidden() const { return nullptr; }
    virtual std::shared_ptr<ViewController> childForStatusBarStyle() const { return nullptr; }
    void setNeedsStatusBarAppearanceUpdate();
    virtual bool prefersHomeIndicatorAutoHidden() const { return false; }

    std::shared_ptr<Responder> nextResponder() const override;
    bool canBecomeFirstResponder() const override { return false; }

    std::shared_ptr<ViewController> selfController() {
        return std::static_pointer_cast<ViewController>(shared_from_this());
    }
    template <class T> std::shared_ptr<T> self() { return std::static_pointer_cast<T>(shared_from_this()); }

  protected:
    friend class View;
    friend class Window;
    friend class NavigationController;
    friend class PresentationController;
    friend class TransitionContext;
    void viewDidMoveToWindow(bool inWindow);
    static void runTransition(const std::shared_ptr<TransitionContext>& ctx,
                              const std::shared_ptr<ViewControllerAnimatedTransitioning>& animator,
                              const std::shared_ptr<TransitionCoordinator>& coordinator);
    virtual void forwardAppearance(bool appearing, bool animated, bool begin);

  private:
    std::shared_ptr<View> view_;
    std::string title_;
    NavigationItem navigationItem_;
    Appearance appearance_ = Appearance::disappeared;
    bool animatedTransition_ = false;
    bool beingPresented_ = false, beingDismissed_ = false, movingToParent_ = false, movingFromParent_ = false;
    UserInterfaceStyle overrideStyle_ = UserInterfaceStyle::unspecified;
    EdgeInsets additionalInsets_;
    Size preferredContentSize_;
    std::weak_ptr<ViewController> parent_;
    std::vector<std::shared_ptr<ViewController>> children_;
    ModalPresentationStyle presentationStyle_ = ModalPresentationStyle::automatic;
    ModalTransitionStyle transitionStyle_ = ModalTransitionStyle::coverVertical;
    std::weak_ptr<ViewControllerTransitioningDelegate> transitioningDelegate_;
    bool modalInPresentation_ = false;
    bool definesContext_ = false;
    std::shared_ptr<PresentationController> presentationController_;
    std::shared_ptr<ViewController> presented_;
    std::weak_ptr<ViewController> presenting_;
    std::shared_ptr<TransitionCoordinator> coordinator_;
};

// What a size transition tells the controllers that go through it.
class TransitionCoordinator {
  public:
    bool isAnimated() const { return animated; }
    double transitionDuration() const { return duration; }
    void animateAlongsideTransition(std::function<void()> animation, std::function<void()> completion = {});
    bool animated = false;
    double duration = 0;
    std::vector<std::function<void()>> alongside, completions;
};

// The two controllers and the container of a presentation or dismissal, handed to animators.
class TransitionContext {
  public:
    std::shared_ptr<View> containerView() const { return container_; }
    std::shared_ptr<ViewController> fromViewController() const { return from_; }
    std::shared_ptr<ViewController> toViewController() const { return to_; }
    std::shared_ptr<View> fromView() const { return from_ ? from_->viewIfLoaded() : nullptr; }
    std::shared_ptr<View> toView() const { return to_ ? to_->viewIfLoaded() : nullptr; }
    Rect finalFrame(const ViewController& vc) const;
    Rect initialFrame(const ViewController& vc) const;
    bool isAnimated() const { return animated_; }
    bool transitionWasCancelled() const { return cancelled_; }
    void completeTransition(bool didComplete);

  private:
    friend class ViewController;
    friend class NavigationController;
    std::shared_ptr<View> container_;
    std::shared_ptr<ViewController> from_, to_;
    Rect toFinal_, fromInitial_, fromFinal_;
    bool animated_ = false;
    bool cancelled_ = false;
    bool completed_ = false;
    std::function<void(bool)> onComplete_;
};

class ViewControllerAnimatedTransitioning {
  public:
    virtual ~ViewControllerAnimatedTransitioning() = default;
    virtual double transitionDuration(const TransitionContext& context) = 0;
    virtual void animateTransition(TransitionContext& context) = 0;
    virtual void animationEnded(bool /*completed*/) {}
};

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
    virtual ~AdaptivePresentationControllerDelegate() = default;
    virtual bool respondsTo(Op) const { return false; }
    virtual ModalPresentationStyle adaptivePresentationStyle(PresentationController&,
                                                             const TraitCollection&) {
        return ModalPresentationStyle::none;
    }
    virtual bool presentationControllerShouldDismiss(PresentationController&) { return true; }
    virtual void presentationControllerWillDismiss(PresentationController&) {}
    virtual void presentationControllerDidDismiss(PresentationController&) {}
    virtual void prepareForPopoverPresentation(PopoverPresentationController&) {}
    virtual void popoverDidDismiss(PopoverPresentationController&) {}
};

// Places and decorates a presented controller's view in its container.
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

    virtual Rect frameOfPresentedViewInContainerView() const;
    virtual bool shouldRemovePresentersView() const;
    virtual void presentationTransitionWillBegin() {}
    virtual void presentationTransitionDidEnd(bool /*completed*/) {}
    virtual void dismissalTransitionWillBegin() {}
    virtual void dismissalTransitionDidEnd(bool /*completed*/) {}
    virtual void containerViewWillLayoutSubviews();
    virtual void containerViewDidLayoutSubviews() {}
    // A swipe down on a sheet or a tap outside a popover: asks the delegate, then dismisses.
    bool attemptInteractiveDismissal();

  protected:
    friend class ViewController;
    std::weak_ptr<ViewController> presented_;
    std::weak_ptr<ViewController> presenting_;
    std::shared_ptr<View> container_;
    ModalPresentationStyle style_ = ModalPresentationStyle::fullScreen;
    ModalPresentationStyle adaptedStyle_ = ModalPresentationStyle::fullScreen;
    std::weak_ptr<AdaptivePresentationControllerDelegate> delegate_;
    std::shared_ptr<View> dimmingView_;
    std::shared_ptr<PanGestureRecognizer> sheetPan_;
};

enum PopoverArrowDirection : unsigned {
    arrowUp = 1,
    arrowDown = 2,
    arrowLeft = 4,
    arrowRight = 8,
    arrowAny = 15,
    arrowUnknown = 0
};

class PopoverPresentationController : public PresentationController {
  public:
    using PresentationController::PresentationController;
    std::shared_ptr<View> sourceView() const { return sourceView_.lock(); }
    void setSourceView(std::shared_ptr<View> v) { sourceView_ = v; }
    std::optional<Rect> sourceRect() const { return sourceRect_; }
    void setSourceRect(Rect r) { sourceRect_ = r; }
    const BarButtonItem* barButtonItem() const { return barButtonItem_ ? &*barButtonItem_ : nullptr; }
    void setBarButtonItem(BarButtonItem item) { barButtonItem_ = std::move(item); }
    unsigned permittedArrowDirections() const { return permitted_; }
    void setPermittedArrowDirections(unsigned d) { permitted_ = d; }
    unsigned arrowDirection() const { return arrow_; }
    std::optional<Color> backgroundColor() const { return background_; }
    void setBackgroundColor(std::optional<Color> c) { background_ = c; }
    std::vector<std::weak_ptr<View>> passthroughViews;

    Rect frameOfPresentedViewInContainerView() const override;
    bool shouldRemovePresentersView() const override { return false; }
    // The arrow beside the presented popover, pointing at the source (none until presented as one).
    std::shared_ptr<View> arrowView() const { return arrowView_; }
    // Puts the arrow beside `popover` (the presented view's frame in the container).
    void placeArrow(const Rect& popover, std::optional<Color> fill);

  private:
    mutable Rect anchor_;
    std::shared_ptr<View> arrowView_;
    std::weak_ptr<View> sourceView_;
    std::optional<Rect> sourceRect_;
    std::optional<BarButtonItem> barButtonItem_;
    unsigned permitted_ = arrowAny;
    mutable unsigned arrow_ = arrowUnknown;
    std::optional<Color> background_;
};

class ViewControllerTransitioningDelegate {
  public:
    enum class Op {
        presentationController,
        animationControllerForPresented,
        animationControllerForDismissed
    };
    virtual ~ViewControllerTransitioningDelegate() = default;
    virtual bool respondsTo(Op) const { return false; }
    virtual std::shared_ptr<PresentationController>
    presentationController(std::shared_ptr<ViewController> presented,
                           std::shared_ptr<ViewController> presenting,
                           std::shared_ptr<ViewController> /*source*/) {
        (void)presented, (void)presenting;
        return nullptr;
    }
    virtual std::shared_ptr<ViewControllerAnimatedTransitioning>
    animationControllerForPresented(std::shared_ptr<ViewController>, std::shared_ptr<ViewController>,
                                    std::shared_ptr<ViewController>) {
        return nullptr;
    }
    virtual std::shared_ptr<ViewControllerAnimatedTransitioning>
    animationControllerForDismissed(std::shared_ptr<ViewController>) {
        return nullptr;
    }
};

// A stack of controllers with a navigation bar; push and pop.
class NavigationController : public ViewController {
  public:
    NavigationController() = default;
    explicit NavigationController(std::shared_ptr<ViewController> root);

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return stack_; }
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated);
    std::shared_ptr<ViewController> topViewController() const {
        return stack_.empty() ? nullptr : stack_.back();
    }
    std::shared_ptr<ViewController> visibleViewController() const;
    void pushViewController(std::shared_ptr<ViewController> controller, bool animated);
    std::shared_ptr<ViewController> popViewController(bool animated);
    std::vector<std::shared_ptr<ViewController>> popToRootViewController(bool animated);
    bool isNavigationBarHidden() const { return barHidden_; }
    void setNavigationBarHidden(bool hidden, bool animated);
    std::shared_ptr<View> navigationBar() const { return bar_; }
    static constexpr double navigationBarHeight = 44;

    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    bool shouldAutomaticallyForwardAppearanceMethods() const override { return false; }
    std::shared_ptr<ViewController> childForStatusBarHidden() const override { return topViewController(); }
    std::shared_ptr<ViewController> childForStatusBarStyle() const override { return topViewController(); }

  protected:
    void forwardAppearance(bool appearing, bool animated, bool begin) override;

  public:
    // Rebuilds the bar from the top controller's navigation item.
    void updateBar();

  private:
    void transition(std::shared_ptr<ViewController> from, std::shared_ptr<ViewController> to, bool push,
                    bool animated, std::function<void()> done);
    void layoutTop();
    std::vector<std::shared_ptr<ViewController>> stack_;
    std::shared_ptr<View> bar_;
    std::shared_ptr<View> content_;
    bool barHidden_ = false;
};

} // namespace ui
