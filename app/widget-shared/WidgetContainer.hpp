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
    void draw(graphics::GraphicsContext& ctx, const ui::Rect& rect) override;

  private:
    declarative::ViewHost host_;
};
