#pragma once
// Pull to refresh: sends valueChanged when the content is pulled 60 points past its top.
#include "platform/ui/Control.hpp"

namespace ui {

class RefreshControl : public Control {
  public:
    RefreshControl();
    bool isRefreshing() const { return refreshing_; }
    void beginRefreshing();
    void endRefreshing();
    void draw(graphics::GraphicsContext& ctx, const Rect& rect) override;

  private:
    bool refreshing_ = false;
};

} // namespace ui
