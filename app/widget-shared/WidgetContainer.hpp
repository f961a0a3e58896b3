#pragma once
// A rounded white tile that hosts a declarative view (a widget preview), drawn over its bounds.
#include <optional>

#include "platform/declarative/AnyView.hpp"
#include "platform/declarative/ViewHost.hpp"
#include "platform/ui/View.hpp"

class WidgetContainer : public ui::View {
  public:
    WidgetContainer(declarative::AnyView rootView, declarative::Environment environment);

    declarative::ViewHost& host() { return host_; }
    // The size the preview asks its stack for.
    void setPreferredSize(ui::Size size) {
        preferred_ = size;
        invalidateIntrinsicContentSize();
    }
    ui::Size intrinsicContentSize() const override { return preferred_; }
    void draw(graphics::GraphicsContext& ctx, const ui::Rect& rect) override;

  private:
    declarative::ViewHost host_;
    ui::Size preferred_;
};
