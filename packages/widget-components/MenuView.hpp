#pragma once
// A menu in a declarative tree: its label (declarative content, drawn in the environment of the
// menu's place, so a font or colour set around the menu reaches it) on a button of the label's
// size that opens the menu's content on a plain tap, over the window, next to the label.
#include <memory>

#include "packages/widget-components/HostingView.hpp"
#include "packages/widget-components/UIViewRepresentable.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Menu.hpp"

class MenuView {
  public:
    // The button: as large as its label, which it draws and which leaves every touch to it.
    class LabelButton : public ui::Button {
      public:
        LabelButton();
        const std::shared_ptr<HostingView>& label() const { return label_; }
        ui::Size intrinsicContentSize() const override;
        void layoutSubviews() override;

      private:
        std::shared_ptr<HostingView> label_;
    };
    using UIViewType = LabelButton;

    MenuView(declarative::AnyView label, ui::Menu content)
        : label_(std::move(label)), content_(std::move(content)) {}

    std::shared_ptr<LabelButton> makeUIView(RepresentableContext& context) const;
    void updateUIView(LabelButton& button, RepresentableContext& context) const;
    declarative::AnyView body(const declarative::Environment&) const { return Representable(*this); }

  private:
    declarative::AnyView label_;
    ui::Menu content_;
};
