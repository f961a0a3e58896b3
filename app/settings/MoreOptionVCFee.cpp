// The transaction-fee field of the more-options screen: shown with a percent sign, edited as a bare
// number with the other rows dimmed, read with the locale's decimal separator when editing ends.
#include "app/interface-kit/FeedbackManager.hpp"
#include "app/preferences/SettingsKeys.hpp"
#include "app/preferences/TransactionFee.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "app/settings/MoreOptionVC.hpp"
#include "platform/foundation/NumberFormatter.hpp"
#include "platform/ui/Window.hpp"

namespace {

// Read from the store on each call, so what the field shows follows the saved value and not the
// typed text.
double storedFee() {
    return TransactionFee::stored(UserDefaultsManager::shared());
}

} // namespace

// Puts the saved fee back as display text and clears any earlier refusal, so the note can't
// outlive the text it was about.
void MoreOptionVC::showFee() {
    if (auto field = taxTextField()) field->setText(TransactionFee::text(storedFee()));
    showFeeRefusal(false);
}

void MoreOptionVC::showFeeRefusal(bool refused) {
    auto note = feeNoteLabel();
    if (!note) return;
    note->setText(refused ? TransactionFee::refusal() : std::string());
    note->setHidden(!refused);
    // The note takes up room only while it is visible, so the screen has to be laid out again
    // after either change.
    view()->setNeedsLayout();
}

bool MoreOptionVC::textFieldShouldBeginEditing(ui::TextField&) {
    // Taken before editing starts, while the content is still where the user left it;
    // keyboardWillHide scrolls back to this point.
    if (auto scroll = scrollView()) lastOffset_ = scroll->contentOffset();
    return true;
}

// Without a frame this call only prepares the field and dims the rows; the scrolling is left to a
// call that knows the keyboard's frame.
void MoreOptionVC::textFieldDidBeginEditing(ui::TextField&) {
    keyboardWillShow(std::nullopt);
}

void MoreOptionVC::textFieldDidEndEditing(ui::TextField&) {
    keyboardWillHide();
}

bool MoreOptionVC::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}

void MoreOptionVC::dismissKBBtnTapped() {
    // Giving up the focus ends the editing, and textFieldDidEndEditing then stores or refuses the
    // fee.
    if (auto field = taxTextField()) field->resignFirstResponder();
}

void MoreOptionVC::keyboardWillShow(std::optional<ui::Rect> keyboardFrame) {
    FeedbackManager::shared().play(0);
    auto field = taxTextField();
    if (!field) return;
    // The display text is swapped for the bare number. A text refused earlier is replaced by the
    // saved fee here, and its note goes with it.
    field->setText(TransactionFee::number(storedFee()));
    showFeeRefusal(false);
    // Only the direct row that holds the field keeps full opacity, so the field must sit
    // immediately inside an arranged row.
    if (auto contents = scrollViewContents())
        for (const auto& row : contents->arrangedSubviews())
            row->setAlpha(row == field->superview() ? 1 : 0.2);
    // A height already set means the keyboard was handled, so a repeated call does not scroll
    // again. A call without a frame leaves the height unset, and a later one with a frame still
    // gets through.
    if (keyboardHeight_ || !keyboardFrame) return;
    keyboardHeight_ = keyboardFrame->height();
    const ui::View* window = view()->window();
    if (!field->superview()) return;
    const auto fieldFrame = field->superview()->convertRectTo(field->frame(), window);
    const double fieldBottom = fieldFrame.origin.y + fieldFrame.height();
    const double viewTop =
        view()->superview() ? view()->superview()->convertRectTo(view()->frame(), window).origin.y : 0;
    // Measured up from the view's bottom edge in window coordinates: a view starting at 50 and 750
    // high, with a keyboard of 300, gives 50 + 750 - 300 = 500.
    const double keyboardTop = viewTop + view()->frame().height() - *keyboardHeight_;
    if (fieldBottom > keyboardTop)
        if (auto scroll = scrollView()) {
            const ui::Point target{lastOffset_.x, fieldBottom - keyboardTop + 40};
            ui::View::animate(0.3, [scroll, target] { scroll->setContentOffset(target); });
        }
}

void MoreOptionVC::keyboardWillHide() {
    if (auto field = taxTextField(); field && !field->text().empty()) {
        const auto separator = foundation::NumberFormatter().decimalSeparator();
        if (const auto fee = TransactionFee::parse(field->text(), separator);
            fee && TransactionFee::isValid(*fee)) {
            UserDefaultsManager::shared().appGroupDefaults().setDouble(*fee, SettingsKey::taxValue);
            // Shown again from the store, which turns the bare number back into the display text.
            showFee();
        } else {
            // Nothing stored: the typed text stays beside its reason.
            FeedbackManager::shared().play(3);
            showFeeRefusal(true);
        }
    }
    if (auto contents = scrollViewContents())
        for (const auto& row : contents->arrangedSubviews())
            row->setAlpha(1);
    if (auto scroll = scrollView()) {
        const auto offset = lastOffset_;
        ui::View::animate(0.3, [scroll, offset] { scroll->setContentOffset(offset); });
    }
    // Cleared so that the next keyboard is measured and scrolled for afresh.
    keyboardHeight_.reset();
}
