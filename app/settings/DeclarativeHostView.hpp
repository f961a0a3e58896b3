#pragma once
// Hosts a declarative view in the view tree: draws what `body` builds at the view's size, hands
// touches on with their place in the view, and redraws on the run loop's clock while `animating`
// says so (for views that move by themselves).
#include <functional>
#include <memory>

#include "platform/declarative/AnyView.hpp"
#include "platform/declarative/ViewHost.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/ui/View.hpp"

class DeclarativeHostView : public ui::View {
  public:
    DeclarativeHostView(std::function<declarative::AnyView()> body, ui::Size intrinsicSize);
    ~DeclarativeHostView() override;

    std::function<void(ui::Point)> onTouchDown;
    std::function<void(ui::Point, bool inside)> onTouchUp;
    std::function<void()> onAppear;
    // Redraws at 15 frames a second while on a window and this answers true.
    std::function<bool()> animating;

    ui::Size intrinsicContentSize() const override { return intrinsicSize_; }
    void draw(graphics::GraphicsContext& ctx, const ui::Rect& rect) override;
    void didMoveToWindow() override;
    void touchesBegan(const std::vector<ui::Touch>& touches) override;
    void touchesEnded(const std::vector<ui::Touch>& touches) override;
    void touchesCancelled(const std::vector<ui::Touch>& touches) override;

  private:
    std::function<declarative::AnyView()> body_;
    ui::Size intrinsicSize_;
    declarative::ViewHost host_;
    foundation::TimerId frames_ = 0;
    bool appeared_ = false;
    bool wasAnimating_ = false;
};
