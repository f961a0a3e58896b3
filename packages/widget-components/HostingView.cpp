/*
 * Bridges a UI view to a declarative host: the view's size, traits, touches and pointer go in, and
 * sizes, frames and drawing come out. Measuring, laying out and drawing first bring the host's
 * colour scheme up to date, and touch-down and pointer queries lay the content out before they
 * hit-test, so neither depends on an earlier drawing.
 */
#include "packages/widget-components/HostingView.hpp"

#include "packages/widget-components/UIViewRepresentable.hpp"
#include "platform/foundation/RunLoop.hpp"

HostingView::HostingView(declarative::AnyView rootView) : host_(std::move(rootView)) {
    setOpaque(false);
}

void HostingView::setRootView(declarative::AnyView rootView) {
    host_.setRoot(std::move(rootView));
    // New content may have another ideal height, so the size is asked for again as well as the
    // drawing.
    invalidateIntrinsicContentSize();
    setNeedsDisplay();
}

void HostingView::syncEnvironment() {
    // Any style other than dark counts as light.
    const auto scheme = traitCollection().userInterfaceStyle == ui::UserInterfaceStyle::dark
                            ? declarative::ColorScheme::dark
                            : declarative::ColorScheme::light;
    if (host_.environment().colorScheme == scheme) return;
    // A changed copy is handed back, so the other environment values stay as they were.
    auto environment = host_.environment();
    environment.colorScheme = scheme;
    host_.setEnvironment(environment);
}

ui::Size HostingView::sizeThatFits(ui::Size size) const {
    // Measuring is const but must see the current scheme; `host_` is mutable for the same reason.
    const_cast<HostingView*>(this)->syncEnvironment();
    std::optional<double> width;
    // The proposed height is ignored, and a width of 0 or less counts as no width at all.
    if (size.width > 0) width = size.width;
    return host_.sizeThatFits(declarative::ProposedSize(width, std::nullopt));
}

ui::Size HostingView::intrinsicContentSize() const {
    return sizeThatFits(ui::Size{bounds().width(), 0});
}

void HostingView::layoutSubviews() {
    ui::View::layoutSubviews();
    // The ideal height follows the width.
    if (bounds().width() != laidOutWidth_) {
        // Recorded first, so further passes at the same width do not invalidate again. The initial
        // -1 makes the first pass count as a change.
        laidOutWidth_ = bounds().width();
        invalidateIntrinsicContentSize();
    }
}

void HostingView::draw(graphics::GraphicsContext& ctx, const ui::Rect&) {
    syncEnvironment();
    host_.draw(ctx.cairo(), bounds().size);
    // An animated change under way (a fade, a delayed one): the window draws again soon.
    if (frameAsked_ || !declarative::ViewHost::isAnimating()) return;
    // One pending request at a time, however often the view is drawn before it fires.
    frameAsked_ = true;
    // Held weakly, so a pending frame does not keep a removed view alive.
    std::weak_ptr<ui::View> weak = selfView();
    foundation::RunLoop::main().postAfter(1.0 / 60, [weak] {
        auto view = std::static_pointer_cast<HostingView>(weak.lock());
        if (!view) return;
        // Cleared before the redraw, so that drawing can ask for the next frame while the
        // animation goes on.
        view->frameAsked_ = false;
        view->setNeedsDisplay();
    });
}

void HostingView::layoutContent() {
    syncEnvironment();
    host_.layout(bounds().size);
}

std::optional<ui::Rect> HostingView::contentFrame(std::string_view identifier) {
    layoutContent();
    return host_.frame(identifier);
}

void HostingView::embedPlacedViews(ui::Point point) {
    std::weak_ptr<HostingView> self = std::static_pointer_cast<HostingView>(selfView());
    for (const auto& hit : host_.elementsAt(point)) {
        auto placement = representable_detail::placementOf(*hit.element);
        if (!placement || !placement->window) continue;
        std::weak_ptr<RepresentablePlacement> weak = placement;
        // The window calls this when it needs the place, so the frame is looked up afresh rather
        // than stored. The weak captures keep neither the view nor the placement alive; once
        // either, or the element, is gone, there is no embedding.
        placement->window->setEmbedding([self, weak]() -> std::optional<ui::Window::Embedding> {
            auto view = self.lock();
            auto place = weak.lock();
            auto element = place ? place->element.lock() : nullptr;
            if (!view || !element) return std::nullopt;
            auto frame = view->host_.frame(*element);
            if (!frame) return std::nullopt;
            return ui::Window::Embedding{view, *frame};
        });
    }
}

void HostingView::touchesBegan(const std::vector<ui::Touch>& touches) {
    if (touches.empty()) return;
    const ui::Point point = touches.front().location(this);
    // The content as it shows now, also before it was ever drawn.
    layoutContent();
    // Before the touch is passed on, so that a menu it opens already knows its place.
    embedPlacedViews(point);
    host_.touchBegan(point);
}

void HostingView::touchesMoved(const std::vector<ui::Touch>& touches) {
    if (!touches.empty()) host_.touchMoved(touches.front().location(this));
}

void HostingView::touchesEnded(const std::vector<ui::Touch>& touches) {
    if (!touches.empty()) host_.touchEnded(touches.front().location(this));
    setNeedsDisplay();
}

void HostingView::touchesCancelled(const std::vector<ui::Touch>&) {
    host_.touchCancelled();
    setNeedsDisplay();
}

void HostingView::pointerHovered(std::optional<ui::Point> location) {
    layoutContent();
    host_.pointerMoved(location);
    setNeedsDisplay();
}

std::optional<ui::PointerStyle> HostingView::contentPointerStyle(ui::Point point) {
    layoutContent();
    return pointerStyleAt(host_, point);
}
