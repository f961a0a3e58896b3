#include "extensions/action/ActionSheetHost.hpp"

#include "platform/ui/ModalPresentationStyle.hpp"
#include "platform/ui/SystemColors.hpp"

void ActionSheetHost::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // A dark host a shade lighter than black, so the dark sheet stands out from it.
    const bool dark = traitCollection().userInterfaceStyle == ui::UserInterfaceStyle::dark;
    view()->setBackgroundColor(dark ? graphics::Color{0.23, 0.23, 0.25, 1}
                                    : ui::systemColors::systemBackground(ui::UserInterfaceStyle::light));
}

void ActionSheetHost::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    if (presented_ || !sheet_) return;
    presented_ = true;
    // The sheet takes the size its screen asks for when it loads.
    if (auto screen = sheet_->topViewController()) {
        screen->loadViewIfNeeded();
        sheet_->setPreferredContentSize(screen->preferredContentSize());
    }
    sheet_->setModalPresentationStyle(ui::ModalPresentationStyle::formSheet);
    present(sheet_, false);
}
