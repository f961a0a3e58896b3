/*
 * Composes the scrolling content and its indicator into one view. The indicator object is the link
 * between them: the scroll view's coordinator writes to it, and the body reads the resulting
 * fraction and opacity back to draw the thumb. The fraction and opacity live in this view's own
 * state, while the offset and the force-update flag belong to the caller.
 */
#include "packages/widget-components/KTScrollView.hpp"

#include "packages/widget-components/KTUIScrollView.hpp"
#include "platform/declarative/Stack.hpp"

using namespace declarative;

KTScrollView::KTScrollView(double indicatorOffsetY, double contentInsetTop, Binding<double> scrollOffsetY,
                           graphics::Color indicatorBGColor, graphics::Color indicatorColor,
                           Binding<bool> forceUpdateContent, AnyView content)
    : scrollOffsetY_(std::move(scrollOffsetY)), forceUpdateContent_(std::move(forceUpdateContent)),
      indicatorOffsetY_(indicatorOffsetY), contentInsetTop_(contentInsetTop), content_(std::move(content)),
      indicatorBGColor_(indicatorBGColor), indicatorColor_(indicatorColor) {}

const std::shared_ptr<KTScrollIndicator>& KTScrollView::indicator() const {
    // Made once for the view's place, over its own states and the caller's bindings.
    auto& box = *indicator_.get();
    // Later calls return the same object, so a fade in progress survives the body being built
    // again.
    if (!box.indicator)
        box.indicator = std::make_shared<KTScrollIndicator>(
            scrollPercent_.binding(), scrollIndicatorOpacity_.binding(), scrollOffsetY_, forceUpdateContent_);
    return box.indicator;
}

AnyView KTScrollView::body(const Environment&) const {
    const auto& state = indicator();
    // The top inset is a blank spacer inside the content, so it scrolls away with it and counts
    // towards the content height.
    AnyView scrolled = VStack(HorizontalAlignment::center, 0,
                              {Spacer(0).frame(std::nullopt, contentInsetTop_), content_,
                               Spacer(0).frame(std::nullopt, contentInsetBottom)});
    AnyView scrollView = KTUIScrollView(state, forceUpdateContent_, scrolled);
    // Both colour schemes draw the same indicator.
    AnyView indicatorView = KTScrollIndicator::indicatorView(
        scrollPercent_.get(), state->presentedOpacity(), indicatorBGColor_, indicatorColor_, indicatorOffsetX,
        contentInsetTop_ + indicatorOffsetY_);
    // The indicator comes second in the stack and so lies over the content. It starts at the inset
    // plus its own offset: 50 and 10 put it 60 points down.
    return VStack({ZStack(Alignment{HorizontalAlignment::trailing, VerticalAlignment::top},
                          {scrollView, indicatorView})});
}
