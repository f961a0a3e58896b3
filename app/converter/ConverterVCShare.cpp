// The share command: a small sheet with Copy and Paste.
#include "app/converter/ConverterVC.hpp"
#include "app/interface-kit/HKAlertAction.hpp"
#include "app/interface-kit/HKAlertController.hpp"
#include "platform/foundation/StringFormat.hpp"
#include "platform/foundation/StringTable.hpp"

void ConverterVC::kbShareBtnTapped() {
    kbShare();
}

// Builds the sheet afresh on each call. The handlers run later, when an action is chosen, so they
// hold the controller weakly and do nothing once it is gone.
void ConverterVC::kbShare() {
    auto alert = HKAlertController::make(std::nullopt, std::nullopt, nullptr);
    // Looks the key up in the string table first and capitalizes the translation, not the key.
    auto title = [](const char* key) { return foundation::localizedCapitalized(foundation::T(key)); };
    std::weak_ptr<ConverterVC> weak = self<ConverterVC>();
    alert->addAction(HKAlertAction::make(title("Copy"), HKAlertActionStyle::defaultStyle, false, [weak] {
        if (auto self = weak.lock()) self->model()->kbCopy();
    }));
    alert->addAction(HKAlertAction::make(title("Paste"), HKAlertActionStyle::defaultStyle, false, [weak] {
        // The pasteboard is read when Paste is chosen, not when the sheet opens, so text copied in
        // between counts.
        auto self = weak.lock();
        // An empty pasteboard does nothing at all here.
        if (!self || !self->services_.clipboard->string()) return;
        self->model()->kbPasteWithDisableHaptic(false);
    }));
    alert->addAction(HKAlertAction::make(title("Cancel"), HKAlertActionStyle::cancel, false, [] {}));
    HKAlertController::presentAlert(alert, *this, keyboardView_->a_quickActionBtn());
}
