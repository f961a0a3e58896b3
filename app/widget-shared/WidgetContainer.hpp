#pragma once
// A rounded white tile that hosts a declarative view (a widget preview), drawn over its bounds.
// A tile smaller than its widget family is on the smallest phone shows the widget laid out at
// that size and drawn scaled down, as the widget gallery does: the widget's layout is made for
// those sizes (a smaller one would cut its texts).
#include <optional>

#include "platform/declarative/AnyView.hpp"
#include "platform/declarative/ViewHost.hpp"
#include "platform/ui/View.hpp"

class WidgetContainer : public ui::View {
  public:
    WidgetContainer(declarative::AnyView rootView, declarative::Environment environment);

    declarative::ViewHost& host() { return host_; }
    // The size the view is laid out at for the tile's bounds: the bounds, or their shape enlarged
    // to the family's size.
    declarative::Size contentSize() const;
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
