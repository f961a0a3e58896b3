#pragma once
// An image button that opens its menu on a plain tap. Each update sets the image, the tint, the
// menu and a high hugging priority again; the tap-opens-the-menu switch is set once, when the
// button is made.
#include <memory>
#include <string>

#include "packages/widget-components/UIViewRepresentable.hpp"
#include "platform/graphics/Color.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Menu.hpp"

class KTMenuButton {
  public:
    using UIViewType = ui::Button;
    KTMenuButton(std::string systemImageName, graphics::Color tintColor, ui::Menu menu)
        : systemImageName_(std::move(systemImageName)), tintColor_(tintColor), menu_(std::move(menu)) {}

    std::shared_ptr<ui::Button> makeUIView(RepresentableContext& context) const;
    void updateUIView(ui::Button& button, RepresentableContext& context) const;
    declarative::AnyView body(const declarative::Environment&) const { return Representable(*this); }

  private:
    // The symbol named, or no image for an empty name.
    std::optional<graphics::Image> image() const;
    std::string systemImageName_;
    graphics::Color tintColor_;
    ui::Menu menu_;
};
