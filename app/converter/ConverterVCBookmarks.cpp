// Saving the shown conversion as a bookmark.
#include "app/bookmarks/QuondelDBManager.hpp"
#include "app/bookmarks/QuondelTapeItem.hpp"
#include "app/converter/ConverterVC.hpp"
#include "app/interface-kit/FeedbackManager.hpp"
#include "app/preferences/Device.hpp"
#include "platform/foundation/Date.hpp"
#include "platform/foundation/StringFormat.hpp"
#include "platform/foundation/StringTable.hpp"
#include "platform/foundation/UUID.hpp"
#include "platform/ui/KeyboardNotifications.hpp"
#include "platform/ui/TapGestureRecognizer.hpp"

namespace {

// Stores the conversion on screen as a bookmark, either at once or after asking for a title. Both
// routes end in saveBookmark, which reads the title field, the private switch and the view's
// current numbers, so a save without a title is the same save with an empty field. The titled
// route puts a dimming layer, the field and an accessory bar over the converter. The return key
// saves and then closes them, while a tap on the dimming layer closes them without saving. Closing
// hands first responder back to the keypad.
constexpr std::uint8_t kBookmarkRefused = 3;
constexpr std::uint8_t kBookmarkTitled = 6;
constexpr std::uint8_t kBookmarkSaved = 7;
constexpr std::uint8_t kBookmarkTitleField = 10;

} // namespace

// Built on first use and then kept, invisible at alpha 0 between uses. The recognizer's callback
// holds the converter weakly, because a strong reference would close a cycle through the view
// tree. The title field is raised after the layer is added, or the layer would cover it.
const std::shared_ptr<ui::View>& ConverterVC::bookmarkDimmingView() {
    if (!bookmarkDimmingView_) {
        bookmarkDimmingView_ = ui::make<ui::View>();
        bookmarkDimmingView_->setBackgroundColor(graphics::Color{0, 0, 0, 1});
        bookmarkDimmingView_->setAlpha(0);
        bookmarkDimmingView_->setUserInteractionEnabled(true);
        std::weak_ptr<ConverterVC> weak = self<ConverterVC>();
        bookmarkDimmingView_->addGestureRecognizer(
            std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer& recognizer) {
                if (auto self = weak.lock()) self->handleBookmarkTapDismissGestureWithRecognizer(recognizer);
            }));
        converterView_->inputContainerView()->addSubview(bookmarkDimmingView_);
        converterView_->inputContainerView()->bringSubviewToFront(converterView_->bookmarkTextField().get());
    }
    return bookmarkDimmingView_;
}

void ConverterVC::handleBookmarkTapDismissGestureWithRecognizer(ui::GestureRecognizer&) {
    cvDismissKeyboard();
}

// The frame is worked out when the bar is shown, from the keyboard height at that moment. In a
// view 800 high with a bar of 50, a keyboard of 300 puts the top at 450; with no keyboard and a
// bottom inset of 34 it is 716.
void ConverterVC::showTitleBar(bool shown) {
    // No system keyboard draws the field's bar here: the screen shows it along its bottom edge,
    // above the on-screen keyboard, else above the home indicator's strip.
    const auto& bar = converterView_->kbAccessoryView();
    if (!shown) {
        bar->removeFromSuperview();
        return;
    }
    const ui::Rect bounds = view()->bounds();
    const double height = bar->frame().height();
    const double keyboard = ui::onScreenKeyboardHeight();
    const double bottom = keyboard > 0 ? keyboard : view()->safeAreaInsets().bottom;
    bar->setFrame({0, bounds.height() - bottom - height, bounds.width(), height});
    bar->setAutoresizingMask(ui::flexibleWidth | ui::flexibleTopMargin);
    view()->addSubview(bar);
    bar->layoutIfNeeded();
}

// Returns true only when a record was stored. The check is for missing parts, not for zero: an
// input value of 0 that is present can be saved.
bool ConverterVC::saveBookmark() {
    auto& feedback = FeedbackManager::shared();
    const auto& input = model_->inputCurrencyObject();
    const auto& output = model_->outputCurrencyObject();
    const auto& value = converterView_->inputValueDouble();
    const auto& rate = converterView_->conversionRateDouble();
    if (!input || !output || !value || !rate) {
        feedback.play(kBookmarkRefused);
        showMessage(foundation::T("Error"), true, true, false);
        return false;
    }
    const std::string title = converterView_->bookmarkTextField()->text();
    if (!title.empty()) feedback.play(kBookmarkTitled);

    // The amount is compared exactly, and an empty store has no latest item, so the first save
    // passes. Saving 100 from USD to EUR twice in a row with the same title is refused, but with a
    // different bookmark in between it is stored again.
    auto& store = QuondelDBManager::shared();
    // Only the newest record counts as a duplicate; the rate and the private flag do not.
    if (auto latest = store.latestItem(); latest && latest->inputCurrency == input->code &&
                                          latest->outputCurrency == output->code &&
                                          latest->inputValue == *value && latest->title == title) {
        showMessage(foundation::T("Already Added"), true, true, false);
        feedback.play(kBookmarkRefused);
        return false;
    }
    const foundation::Date now = foundation::Date::now();
    QuondelTapeItem item(foundation::makeUUID(), now, now);
    item.title = title;
    item.inputCurrency = input->code;
    item.outputCurrency = output->code;
    item.inputValue = *value;
    item.conversionRate = *rate;
    item.created_device = Device::current().description();
    item.isPrivate = converterView_->kbPrivateSwitch()->isOn();
    if (!store.add(item).isSuccess()) {
        // Nothing was saved: the input stays for another try.
        feedback.play(kBookmarkRefused);
        showMessage(foundation::T("Error"), true, true, false);
        return false;
    }
    feedback.play(kBookmarkSaved);
    // The reset to 1 comes only after the store has reported success, and the item already holds
    // its own amount and rate by then.
    setInputNumberString("1");
    dropRibbon();
    showMessage(foundation::localizedCapitalized(foundation::T("Bookmark added")), false, true, false);
    return true;
}

void ConverterVC::kbBookmark() {
    saveBookmark();
}

void ConverterVC::kbBookmarkWithTitle() {
    converterView_->cursorViewSmall()->setHidden(true);
    converterView_->cursorView()->setHidden(true);
    // The layer must exist before it can be sized, and it is resized on each opening because the
    // container's bounds may have changed since the last one.
    const auto& dimming = bookmarkDimmingView();
    dimming->setFrame({0, 0, converterView_->inputContainerView()->bounds().width(),
                       converterView_->inputContainerView()->bounds().height()});
    const auto& field = converterView_->bookmarkTextField();
    field->setDelegate(std::static_pointer_cast<ui::TextFieldDelegate>(self<ConverterVC>()));
    field->becomeFirstResponder();
    field->setAlpha(0);
    field->setText("");
    // Each titled bookmark starts out as not private, whatever the switch was left at.
    converterView_->kbPrivateSwitch()->setOn(false);
    showTitleBar(true);
    ui::View::animate(0.3, [field, dimming] {
        field->setAlpha(1);
        field->setHidden(false);
        dimming->setAlpha(0.8);
    });
    FeedbackManager::shared().play(kBookmarkTitleField);
}

bool ConverterVC::textFieldShouldReturn(ui::TextField&) {
    // Saving comes first because closing empties the field that the save reads. The result is not
    // used, so the field closes whether or not a record was stored.
    saveBookmark();
    cvDismissKeyboard();
    return true;
}

void ConverterVC::cvDismissKeyboard() {
    const auto& field = converterView_->bookmarkTextField();
    field->resignFirstResponder();
    showTitleBar(false);
    // Reads the member instead of calling bookmarkDimmingView(), so closing does not create a
    // layer that was never shown; hence the null test below.
    auto dimming = bookmarkDimmingView_;
    auto keypad = keyboardView_;
    ui::View::animate(
        0.3, 0, 0,
        [field, dimming, keypad] {
            field->setAlpha(0);
            field->setHidden(true);
            if (dimming) dimming->setAlpha(0);
            keypad->setAlpha(1);
        },
        [field, keypad](bool) {
            // The text is cleared once the fade has ended, so it does not vanish while the field
            // is still visible.
            field->setText("");
            keypad->becomeFirstResponder();
        });
}
