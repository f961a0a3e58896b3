/*
 * Hosts a menu's label inside a native button. makeUIView builds the button once, and updateUIView
 * hands it the current menu and label at each build.
 */
#include "packages/widget-components/MenuView.hpp"

MenuView::LabelButton::LabelButton()
    : ui::Button(ui::Button::Type::custom), label_(ui::make<HostingView>(declarative::AnyView())) {
    label_->setBackgroundColor(graphics::Color{0, 0, 0, 0});
    // With touches off here, they land on the button beneath, which opens the menu.
    label_->setUserInteractionEnabled(false);
}

ui::Size MenuView::LabelButton::intrinsicContentSize() const {
    // The label's ideal size, whatever width the button has now.
    return label_->sizeThatFits(ui::Size{0, 0});
}

void MenuView::LabelButton::layoutSubviews() {
    ui::Button::layoutSubviews();
    label_->setFrame(bounds());
}

std::shared_ptr<MenuView::LabelButton> MenuView::makeUIView(RepresentableContext&) const {
    auto button = ui::make<LabelButton>();
    button->addSubview(button->label());
    button->setShowsMenuAsPrimaryAction(true);
    return button;
}

void MenuView::updateUIView(LabelButton& button, RepresentableContext& context) const {
    button.setMenu(content_);
    const declarative::Environment environment = context.environment;
    button.label()->setRootView(
        label_.transformEnvironment([environment](declarative::Environment& e) { e = environment; }));
    // A new label may have another size, so the button must be measured again and the label's
    // frame refitted.
    button.invalidateIntrinsicContentSize();
    button.setNeedsLayout();
}
