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

#include "platform/ui/ModalPresentationStyle.hpp"
#include "platform/ui/NavigationItem.hpp"
#include "platform/ui/View.hpp"

namespace ui {

class NavigationController;
class PresentationController;
class PopoverPresentationController;
class ViewControllerTransitioningDelegate;
class TransitionCoordinator;
class TransitionContext;
class ViewControllerAnimatedTransitioning;

enum class StatusBarStyle { defaultStyle, lightContent, darkContent };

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
    // The style a presentation in a window of these traits uses: the modal presentation style,
    // unless the controller chooses by where it is shown (an action sheet: a popover on a pad).
    virtual ModalPresentationStyle presentationStyleIn(const TraitCollection& /*traits*/) {
        return presentationStyle_;
    }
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
    // Escape on the top-most presentation: its cancel. By default the dismissal a swipe down or a
    // tap outside makes (which a modal presentation or its delegate may refuse); alerts and sheets
    // with a cancel action run it instead. True when the presentation went.
    virtual bool accessibilityPerformEscape();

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

} // namespace ui
