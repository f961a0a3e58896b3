// The keypad's interface: the content view with its stack of six rows, the 23 keys with their
// titles in the default order, and the actions the interface connects itself.
#include "app/converter/KTKeyboardView.hpp"
#include "app/converter/KeypadArrangement.hpp"
#include "app/preferences/FontMode.hpp"
#include "app/preferences/ThemeManager.hpp"
#include "app/quick-actions/KeypadIcons.hpp"
#include "app/quick-actions/QuickActionDisplay.hpp"
#include "platform/ui/LayoutConstraint.hpp"
#include "platform/ui/StackView.hpp"
#include "platform/ui/View.hpp"

namespace {

// Used for the gaps between rows, the gaps between keys and the top and bottom margins. The side
// margins have their own constants in buildInterface.
constexpr double keySpacing = 8;

// Serves both levels of the grid: the vertical stack shares its height equally among the rows, and
// a horizontal one shares its width equally among its keys. A row with fewer keys thus gets wider
// ones.
std::shared_ptr<ui::StackView> makeRow(ui::StackView::Axis axis) {
    auto row = ui::make<ui::StackView>();
    row->setAxis(axis);
    row->setDistribution(ui::StackView::Distribution::fillEqually);
    row->setAlignment(ui::StackView::Alignment::fill);
    row->setSpacing(keySpacing);
    return row;
}

} // namespace

// An empty title is not set at all; the swap and backspace keys start this way.
std::shared_ptr<KeypadKey> KTKeyboardView::makeKey(const std::string& title) {
    auto key = ui::make<KeypadKey>();
    if (!title.empty()) key->setTitle(title, ui::stateNormal);
    return key;
}

std::shared_ptr<KTQuickActionButton> KTKeyboardView::makeFunctionKey() {
    return KTQuickActionButton::make();
}

// Meant to run once per keypad, since rows_ and numberBtns_ are appended to and never cleared
// here. The order matters: rows and keys must exist before the arrangement places them, and
// setupPopups later needs the function keys and contentStackView_.
void KTKeyboardView::buildInterface() {
    contentView_ = ui::make<ui::View>();
    contentStackView_ = makeRow(ui::StackView::Axis::vertical);
    contentStackView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    contentView_->addSubview(contentStackView_);
    leadingConstraint_ =
        contentStackView_->leadingAnchor().constraintEqualTo(contentView_->leadingAnchor(), 8);
    // Written from the content view to the stack, the reverse of the leading side, so that a
    // positive 8 means an inset on both sides.
    trailingConstraint_ =
        contentView_->trailingAnchor().constraintEqualTo(contentStackView_->trailingAnchor(), 8);
    ui::LayoutConstraint::activate(
        {leadingConstraint_, trailingConstraint_,
         contentStackView_->topAnchor().constraintEqualTo(contentView_->topAnchor(), keySpacing),
         contentView_->bottomAnchor().constraintEqualTo(contentStackView_->bottomAnchor(), keySpacing)});
    for (int r = 0; r < 6; ++r) {
        rows_.push_back(makeRow(ui::StackView::Axis::horizontal));
        contentStackView_->addArrangedSubview(rows_.back());
    }

    // Digits are added in order, so the index in numberBtns_ equals the digit: numberBtns_[7] is
    // the "7" key.
    for (int digit = 0; digit < 10; ++digit)
        numberBtns_.push_back(makeKey(std::to_string(digit)));
    decimalBtn_ = makeKey(".");
    percentBtn_ = makeKey("%");
    acBtn_ = makeKey("AC");
    divideBtn_ = makeKey("÷");
    multiplyBtn_ = makeKey("×");
    minusBtn_ = makeKey("−");
    addBtn_ = makeKey("+");
    swapButton_ = makeKey("");
    backSpaceBtn_ = makeKey("");
    a_settingsBtn_ = makeFunctionKey();
    a_quickActionBtn_ = makeFunctionKey();
    a_functionBtn_ = makeFunctionKey();
    a_equaltoBtn_ = makeFunctionKey();

    // The number group is the ten digits plus three more keys, 13 in total. The equal key belongs
    // to none of the three groups, so code that walks them has to handle it separately.
    allNumberBtns_ = numberBtns_;
    allNumberBtns_.insert(allNumberBtns_.end(), {decimalBtn_, percentBtn_, acBtn_});
    allOperatorBtns_ = {divideBtn_, multiplyBtn_, minusBtn_, addBtn_};
    allToggleBtns_ = {a_settingsBtn_, a_quickActionBtn_, a_functionBtn_};

    // The function keys show an icon from the start; the look replaces it by the themed one.
    const FontMode mode = ThemeManager::fontMode();
    const std::pair<std::shared_ptr<KTQuickActionButton>, const char*> icons[] = {
        {a_settingsBtn_, "k_settings"},
        {a_quickActionBtn_, "k_action"},
        {a_functionBtn_, "k_history"},
        {a_equaltoBtn_, "k_bookmark"}};
    for (const auto& [key, name] : icons)
        key->setImage(KeypadIcons::named(QuickActionDisplay::iconName(name, mode)), ui::stateNormal);

    for (const auto& id : KeypadArrangement::keyIds()) {
        // The position of a key is its index in keyIds(), found by subtracting the address of the
        // first element. This works only because the loop variable is a reference into that same
        // array; a copy would give a meaningless index.
        const auto slot = KeypadArrangement::slot(&id - KeypadArrangement::keyIds().data());
        rows_.at(slot->row)->addArrangedSubview(keyWithId(id));
    }

    // The interface's own connections.
    acBtn_->addTarget(action(&KTKeyboardView::acBtnTapped), ui::touchUpInside);
    swapButton_->addTarget(action(&KTKeyboardView::swapSpaceBtnTapped), ui::touchUpInside);
    // Backspace acts as soon as the finger lands, while the other keys connected here act on
    // release inside the key.
    backSpaceBtn_->addTarget(action(&KTKeyboardView::bckSpaceBtnTapped), ui::touchDown);
    a_settingsBtn_->addTarget(selfView(), action(&KTKeyboardView::settingsBtnToggled), ui::touchUpInside);
    a_quickActionBtn_->addTarget(selfView(), action(&KTKeyboardView::quickActionBtnToggled),
                                 ui::touchUpInside);
    a_functionBtn_->addTarget(selfView(), action(&KTKeyboardView::moreContentBtnToggled), ui::touchUpInside);
}
