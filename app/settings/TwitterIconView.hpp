#pragma once
// The designer's social icon, rocking between a 5-degree lean about its bottom-trailing corner
// and a 5-degree lean the other way about its bottom-leading corner, once a second each way, from
// its first showing; with Reduce Motion on it keeps the lean it was shown with. A tap opens the
// designer's profile: the network's app, else another client app, else the mobile web page. Main
// thread only.
#include <functional>
#include <optional>

#include "platform/declarative/AnyView.hpp"
#include "platform/ui/AccessibilitySettings.hpp"

class TwitterIconView {
  public:
    TwitterIconView(bool swing, double size) : swing_(swing), size_(size) {}

    bool swing() const { return swing_; }
    double size() const { return size_; }
    // The appear event: `swing` becomes true, which starts the rocking at `now` (seconds).
    void appear(double now);
    // The lean at `now`: degrees (positive clockwise) and the anchor's x (0 leading, 1 trailing).
    std::pair<double, double> lean(double now) const;
    // Whether it moves now (it rocks once shown, unless motion is reduced).
    bool isRocking() const;
    std::function<bool()> isReduceMotionEnabled = [] { return ui::accessibility::isReduceMotionEnabled(); };
    declarative::AnyView body(double now) const;
    void tap() const;

  private:
    bool swing_;
    double size_;
    std::optional<double> rockingSince_;
};
