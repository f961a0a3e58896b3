#pragma once
// A view around one content view pinned inside it with an inset, as tall as that content wants to
// be: the groups of the alert sheet, so the stacks holding them can size them.
#include <memory>

#include "platform/ui/View.hpp"

class StackContainerView : public ui::View {
  public:
    // Adds `content` pinned to all four edges, `inset` inside them.
    void setContent(std::shared_ptr<ui::View> content, double inset);
    const std::shared_ptr<ui::View>& content() const { return content_; }
    ui::Size intrinsicContentSize() const override;

  private:
    std::shared_ptr<ui::View> content_;
    double inset_ = 0;
};
