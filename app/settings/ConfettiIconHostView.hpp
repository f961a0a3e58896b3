#pragma once
// Hosts the app-icon view in the view tree: draws it (the confetti flies beyond the view's own
// 34-point square), turns a tap into its tap, shows it on the first move to a window, and redraws
// on the run loop's clock while bursts are in flight.
#include <memory>

#include "app/settings/ConfettiIconView.hpp"
#include "platform/declarative/ViewHost.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/ui/View.hpp"

class ConfettiIconHostView : public ui::View {
  public:
    explicit ConfettiIconHostView(std::shared_ptr<ConfettiIconView> icon);
    ~ConfettiIconHostView() override;

    const std::shared_ptr<ConfettiIconView>& icon() const { return icon_; }
    ui::Size intrinsicContentSize() const override { return {34, 34}; }
    void draw(graphics::GraphicsContext& ctx, const ui::Rect& rect) override;
    void didMoveToWindow() override;
    void touchesEnded(const std::vector<ui::Touch>& touches) override;

  private:
    void changed();

    std::shared_ptr<ConfettiIconView> icon_;
    declarative::ViewHost host_;
    foundation::TimerId frames_ = 0;
    bool appeared_ = false;
};
