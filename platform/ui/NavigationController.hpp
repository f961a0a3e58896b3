/*
 * A container controller in which the last entry of one vector decides which view is shown, what
 * the bar holds and who answers the status bar queries. The public calls edit that vector and hand
 * the visual change to one private transition, while layout and bar rebuilding derive everything
 * from the current top.
 */
#pragma once
// A stack of controllers with a navigation bar; push and pop.
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/ViewController.hpp"

namespace ui {

class NavigationController : public ViewController {
  public:
    NavigationController() = default;
    explicit NavigationController(std::shared_ptr<ViewController> root);

    // Refers to the live stack, so its content changes with the next push or pop; copy it to keep
    // a snapshot.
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
    // The bar's own strip; layoutTop() adds the part of the window's top inset that the bar
    // covers.
    static constexpr double navigationBarHeight = 44;

    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    // Off, because forwardAppearance() and transition() tell the children themselves.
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
    // Root first, top last.
    std::vector<std::shared_ptr<ViewController>> stack_;
    // Null until loadView() has run, so navigationBar() can return null too.
    std::shared_ptr<View> bar_;
    std::shared_ptr<View> content_;
    bool barHidden_ = false;
};

} // namespace ui
