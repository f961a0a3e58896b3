/*
 * Hosts declarative content in a scroll view and forwards the scroll view's events to the custom
 * indicator. Content is sized during layout, which also sets the scrollable height, so placing a
 * hosting view must be followed by a layout request. The coordinator keeps no scroll state of its
 * own: it measures the view at each event that needs numbers and passes them on.
 */
#include "packages/widget-components/KTUIScrollView.hpp"

namespace {

// Our layout has no content guide for a scroll view: the content is placed by frame at the
// view's width and its own ideal height, which is the scrollable height.
class ContentScrollView : public ui::ScrollView {
  public:
    void layoutSubviews() override {
        ui::ScrollView::layoutSubviews();
        for (const auto& sub : subviews()) {
            // Only the hosted content is sized; other subviews keep their frames.
            if (!std::dynamic_pointer_cast<HostingView>(sub)) continue;
            const double width = bounds().width();
            const double height = sub->sizeThatFits(ui::Size{width, 0}).height;
            sub->setFrame(ui::Rect{0, 0, width, height});
            // Written only on a change, so a repeated layout with the same result leaves the
            // content size alone.
            if (contentSize() != ui::Size{width, height}) setContentSize(ui::Size{width, height});
        }
    }
};

void placeContent(ui::ScrollView& view, const std::shared_ptr<HostingView>& content) {
    view.addSubview(content);
    // Frame and content size are set only in layoutSubviews, so without this request new content
    // could stay unsized.
    view.setNeedsLayout();
}

} // namespace

KTUIScrollView::KTUIScrollView(std::shared_ptr<KTScrollIndicator> indicator,
                               declarative::Binding<bool> forceUpdateContent, declarative::AnyView content)
    : indicator_(std::move(indicator)), forceUpdateContent_(std::move(forceUpdateContent)),
      content_(ui::make<HostingView>(std::move(content))) {
    content_->setBackgroundColor(graphics::Color{0, 0, 0, 0});
}

std::shared_ptr<ui::ScrollView> KTUIScrollView::makeUIView(RepresentableContext& context) const {
    auto view = ui::make<ContentScrollView>();
    view->setShowsVerticalScrollIndicator(false);
    view->setBackgroundColor(graphics::Color{0, 0, 0, 0});
    view->setDelegate(std::static_pointer_cast<Coordinator>(context.coordinator));
    placeContent(*view, content_);
    // Keeps the system from adding safe-area insets; KTScrollView makes its top inset from a
    // spacer instead.
    view->setContentInsetAdjustmentBehavior(ui::ScrollView::ContentInsetAdjustmentBehavior::never);
    return view;
}

void KTUIScrollView::updateUIView(ui::ScrollView& view, RepresentableContext&) const {
    // While the flag is false, the view placed earlier stays on screen and this value's content is
    // not shown.
    if (!forceUpdateContent_.get()) return;
    // Iterates over a copy, because removing a subview changes the list being walked. Every
    // subview goes, not just the hosted one.
    for (const auto& sub : std::vector(view.subviews()))
        sub->removeFromSuperview();
    placeContent(view, content_);
}

ScrollMetrics KTUIScrollView::Coordinator::metrics(const ui::ScrollView& view) {
    const auto inset = view.contentInset(), adjusted = view.adjustedContentInset();
    // The values are positional and must follow the field order of ScrollMetrics; as all are
    // doubles, a swapped pair would still compile.
    return ScrollMetrics{view.contentOffset().y, inset.top,       inset.bottom,
                         adjusted.top,           adjusted.bottom, view.contentSize().height,
                         view.bounds().height()};
}

void KTUIScrollView::Coordinator::scrollViewDidScroll(ui::ScrollView& view) {
    indicator_->scrollViewDidScroll(metrics(view));
}

void KTUIScrollView::Coordinator::scrollViewWillBeginDragging(ui::ScrollView& view) {
    indicator_->scrollViewWillBeginDragging(metrics(view));
}

void KTUIScrollView::Coordinator::scrollViewDidEndDragging(ui::ScrollView&, bool willDecelerate) {
    // No measurements are needed here: ending a drag affects only the opacity.
    indicator_->scrollViewDidEndDragging(willDecelerate);
}

void KTUIScrollView::Coordinator::scrollViewDidEndDecelerating(ui::ScrollView&) {
    indicator_->scrollViewDidEndDecelerating();
}
