#pragma once
// A vertically scrolling declarative view with a scroll indicator of its own: a 6 × 200 rounded
// track with a 15-point thumb at the top-trailing corner, shown while the user drags and faded
// out a moment after scrolling stops. The scroll offset is published through `scrollOffsetY`;
// while `forceUpdateContent` is true each update shows the newest content (a drag clears it).
#include <memory>
#include <tuple>

#include "packages/widget-components/KTScrollIndicator.hpp"
#include "platform/declarative/AnyView.hpp"
#include "platform/declarative/State.hpp"

class KTScrollView {
  public:
    KTScrollView(double indicatorOffsetY, double contentInsetTop, declarative::Binding<double> scrollOffsetY,
                 graphics::Color indicatorBGColor, graphics::Color indicatorColor,
                 declarative::Binding<bool> forceUpdateContent, declarative::AnyView content);

    static constexpr double indicatorOffsetX = 0;
    static constexpr double contentInsetBottom = 0;

    auto stateFields() { return std::tie(scrollPercent_, scrollIndicatorOpacity_, indicator_); }
    declarative::AnyView body(const declarative::Environment& environment) const;

    // The indicator's state, shared with the scroll view's coordinator (tests read it).
    const std::shared_ptr<KTScrollIndicator>& indicator() const;
    double scrollPercent() const { return scrollPercent_.get(); }
    double scrollIndicatorOpacity() const { return scrollIndicatorOpacity_.get(); }

  private:
    struct IndicatorBox {
        std::shared_ptr<KTScrollIndicator> indicator;
    };
    declarative::State<double> scrollPercent_{0};
    declarative::State<double> scrollIndicatorOpacity_{0};
    declarative::State<std::shared_ptr<IndicatorBox>> indicator_{std::make_shared<IndicatorBox>()};
    declarative::Binding<double> scrollOffsetY_;
    declarative::Binding<bool> forceUpdateContent_;
    double indicatorOffsetY_;
    double contentInsetTop_;
    declarative::AnyView content_;
    graphics::Color indicatorBGColor_;
    graphics::Color indicatorColor_;
};
