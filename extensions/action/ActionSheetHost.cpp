#include "extensions/action/ActionSheetHost.hpp"

#include "platform/ui/ModalPresentationStyle.hpp"
#include "platform/ui/SystemColors.hpp"

void ActionSheetHost::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    view()->setBackgroundColor(ui::systemColors::systemBackground(traitCollection().userInterfaceStyle));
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
