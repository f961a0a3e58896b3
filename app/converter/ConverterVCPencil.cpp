// The pencil's double tap and its message.
#include "app/converter/ConverterVC.hpp"
#include "app/preferences/SharedConstants.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/foundation/StringTable.hpp"
#include "platform/ui/PencilInteraction.hpp"

namespace {

// Answers the pencil's double tap with the action chosen in the preferences and reports it in a
// panel that slides in from the top. Until the user has customised the pencil, a tap shows a
// taller prompt with buttons instead of acting. The panel is built once and moved by changing two
// stored constraints, so applePencilMessageView must have run before they are touched. A single
// timer hides the panel again, and a new message restarts it.
constexpr double kPencilHeight = 52;
constexpr double kPencilPromptHeight = 110;
// With this margin the hidden top is -(3 * 52 + 10) = -166. Even the prompt, 110 high, then ends
// at -56, still above the screen.
constexpr double kPencilMargin = 10;
// Off screen: three heights and the margin above the top.
constexpr double kPencilHidden = -(3 * kPencilHeight + kPencilMargin);

} // namespace

const std::shared_ptr<KTApplePencilView>& ConverterVC::applePencilMessageView() {
    if (applePencilMessageView_) return applePencilMessageView_;
    applePencilMessageView_ = KTApplePencilView::make();
    auto& message = applePencilMessageView_;
    message->setBackgroundColor(graphics::Color{1, 1, 1, 1});
    message->setTranslatesAutoresizingMaskIntoConstraints(false);
    // The panel joins the view tree before its constraints are activated, since they tie it to the
    // converter's view and need a common ancestor.
    converterView_->addSubview(message);
    message->setDelegate(std::static_pointer_cast<KTApplePencilViewDelegate>(self<ConverterVC>()));
    pencilTop_ = message->topAnchor().constraintEqualTo(view()->topAnchor(), kPencilHidden);
    pencilHeight_ = message->heightAnchor().constraintEqualToConstant(kPencilHeight);
    ui::LayoutConstraint::activate({
        message->centerXAnchor().constraintEqualTo(view()->centerXAnchor()),
        message->widthAnchor().constraintLessThanOrEqualToConstant(450),
        message->widthAnchor().constraintLessThanOrEqualToConstant(250),
        message->widthAnchor().constraintEqualToConstant(250),
        pencilTop_,
        pencilHeight_,
    });
    return applePencilMessageView_;
}

// Lets Control-D on a keyboard run the same code as a real double tap. The method is const, so the
// weak pointer is too, and the cast in the handler restores write access; a converter that is gone
// gives null and nothing runs.
ui::KeyCommand ConverterVC::pencilKeyCommand() const {
    std::weak_ptr<const ConverterVC> weak = std::static_pointer_cast<const ConverterVC>(shared_from_this());
    return ui::KeyCommand::make(
        "d", ui::modifierControl,
        [weak](const ui::KeyCommand&) {
            if (auto self = std::const_pointer_cast<ConverterVC>(weak.lock()))
                self->pencilInteractionDidTap();
        },
        foundation::T("Pencil Double Tap"));
}

void ConverterVC::pencilInteractionDidTap() {
    if (!UserDefaultsManager::isApplePencilCustomised()) {
        showPencilMessage(foundation::T("Apple Pencil \nDouble Tap Support"), true);
        return;
    }
    switch (UserDefaultsManager::applePencilDoubleTapActionSelected()) {
    case APDoubleTap::swapCurrencies:
        kbSwapBtnTapped();
        break;
    case APDoubleTap::allClear:
        // Neither step is an edit of the user's: no undo entry, no feedback.
        if (isAllCleared_) {
            // Two taps make a round trip while the flag stays set: with 12+3 entered, the first
            // keeps that text and shows 0, and the second puts 12+3 back.
            isAllCleared_ = false;
            setInputNumberString(expressionBeforeAC_);
            showPencilMessage(foundation::T("Reverted"), false);
        } else {
            expressionBeforeAC_ = model_->inputNumberString();
            setInputNumberString("0");
            isAllCleared_ = true;
            showPencilMessage(foundation::T("All Cleared"), false);
        }
        break;
    case APDoubleTap::backspace:
        kbBackspaceTapped();
        showPencilMessage(foundation::T("Backspace"), false);
        break;
    case APDoubleTap::off:
        break;
    }
}

// Also used while a message is already on show: text, height and buttons are replaced in place and
// the three seconds start afresh.
void ConverterVC::showPencilMessage(const std::string& text, bool prompt) {
    const auto& message = applePencilMessageView();
    pencilMessage_ = text;
    pencilHeight_->setConstant(prompt ? kPencilPromptHeight : kPencilHeight);
    if (auto buttons = message->buttonStackView()) buttons->setHidden(!prompt);
    if (auto title = message->titleLabel()) {
        title->setText(text);
        title->setTextAlignment(ui::TextAlignment::center);
    }
    message->setNeedsLayout();
    pencilTop_->setConstant(view()->safeAreaInsets().top + kPencilMargin);
    std::weak_ptr<ConverterVC> weak = self<ConverterVC>();
    // The constants are changed beforehand and the layout is run inside the animation, which is
    // what makes the panel slide instead of jump.
    ui::View::animate(0.5, [panel = converterView_] { panel->layoutIfNeeded(); });
    auto& loop = foundation::RunLoop::main();
    // Without this, the timer of an earlier message would hide the new one too soon.
    if (applePencilTimer_) loop.cancel(*applePencilTimer_);
    applePencilTimer_ = loop.postAfter(3, [weak] {
        if (auto self = weak.lock()) self->applePencilMessageViewHide();
    });
}

void ConverterVC::applePencilMessageViewHide() {
    // Without a panel there are no constraints to change. Hiding twice is harmless, as when the
    // timer fires after the user has already cancelled: the same constant is simply set again.
    if (!applePencilMessageView_) return;
    pencilMessage_.reset();
    pencilTop_->setConstant(kPencilHidden);
    ui::View::animate(0.5, [panel = converterView_] { panel->layoutIfNeeded(); });
}

void ConverterVC::apCancel() {
    applePencilMessageViewHide();
}
