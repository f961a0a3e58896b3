#pragma once
// Declarative content inside the UI layer's view tree (the view of the platform's hosting
// controller): the content laid out and drawn over the view's bounds in the colour scheme of the
// view's traits, its ideal size at the view's width as the intrinsic size, and touches handed on
// to the content's gestures. UI views placed in the content (representables) are embedded in this
// view's window: a touch on one tells its window where it lies, so its menus open over this
// window; the pointer over one takes the shape its pointer interaction gives. Main thread only.
#include <optional>
#include <string_view>

#include "platform/declarative/AnyView.hpp"
#include "platform/declarative/ViewHost.hpp"
#include "platform/ui/View.hpp"

class HostingView : public ui::View {
  public:
    explicit HostingView(declarative::AnyView rootView);

    // The content shown from the next drawing on (the views' state is kept where it fits).
    void setRootView(declarative::AnyView rootView);
    declarative::ViewHost& host() { return host_; }
    // The frame, in this view's bounds, of the content's view marked with the accessibility
    // identifier, laid out at the view's size (also before it was ever drawn).
    std::optional<ui::Rect> contentFrame(std::string_view identifier);

    // The content's ideal height at the current width (its ideal width while there is none).
    ui::Size intrinsicContentSize() const override;
    ui::Size sizeThatFits(ui::Size size) const override;
    void layoutSubviews() override;
    void draw(graphics::GraphicsContext& ctx, const ui::Rect& rect) override;
    void touchesBegan(const std::vector<ui::Touch>& touches) override;
    void touchesMoved(const std::vector<ui::Touch>& touches) override;
    void touchesEnded(const std::vector<ui::Touch>& touches) override;
    void touchesCancelled(const std::vector<ui::Touch>& touches) override;
    std::optional<ui::PointerStyle> contentPointerStyle(ui::Point point) override;
    void pointerHovered(std::optional<ui::Point> location) override;

  private:
    void syncEnvironment();
    // The content laid out at the view's size in its current environment.
    void layoutContent();
    // Embeds the windows of the UI views placed under `point` in this view's window.
    void embedPlacedViews(ui::Point point);
    mutable declarative::ViewHost host_;
    double laidOutWidth_ = -1;
    // A next frame is asked for while the content follows the clock.
    bool frameAsked_ = false;
};
