/*
 * Builds a bar of keys in code, colours it from the current theme and passes presses on to a
 * weakly held delegate. Creation runs in a fixed order: the bar is constructed empty, the views
 * are built and wired, the content is placed, and the theme is applied last because it touches all
 * of them. Key actions and the long press hold the bar weakly, then go through the same check that
 * the delegate exists and answers the operation. The bar keeps no input of its own.
 */
#include "app/converter/KTAccessoryView.hpp"

#include "app/interface-kit/ImageUtilities.hpp"
#include "app/preferences/ThemeManager.hpp"
#include "app/quick-actions/KeypadIcons.hpp"
#include "app/quick-actions/KeypadImages.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/GestureRecognizer.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/LayoutConstraint.hpp"
#include "platform/ui/LongPressGestureRecognizer.hpp"
#include "platform/ui/ScrollView.hpp"
#include "platform/ui/StackView.hpp"
#include "platform/ui/View.hpp"

using graphics::Color;

namespace {

// Equal filling gives the ten digit keys one width however wide the bar becomes.
std::shared_ptr<ui::StackView> makeRow() {
    auto row = ui::make<ui::StackView>();
    row->setAxis(ui::StackView::Axis::horizontal);
    row->setDistribution(ui::StackView::Distribution::fillEqually);
    row->setSpacing(4);
    return row;
}

} // namespace

// Use this rather than the constructor alone. The key handlers need a weak pointer to the bar,
// which exists only once a shared pointer owns it, so the building waits until after construction.
std::shared_ptr<KTAccessoryView> KTAccessoryView::make(ui::Rect frame) {
    auto bar = std::make_shared<KTAccessoryView>(frame);
    bar->loadFromNib();
    return bar;
}

// Leaves the child views null; updateAppearance must not run before loadFromNib.
KTAccessoryView::KTAccessoryView(ui::Rect frame) : KTGradientView(frame) {}

// The interface: all clear, swap, the rate label and backspace in one row; the digits below.
void KTAccessoryView::buildInterface() {
    contentView_ = ui::make<ui::View>();
    auto rows = ui::make<ui::StackView>();
    rows->setAxis(ui::StackView::Axis::vertical);
    rows->setDistribution(ui::StackView::Distribution::fillEqually);
    rows->setSpacing(4);
    // Without this the view's autoresizing mask would become constraints that fight the ones
    // below.
    rows->setTranslatesAutoresizingMaskIntoConstraints(false);
    contentView_->addSubview(rows);
    // The trailing and bottom constraints run from the outer view to the inner one, so a positive
    // 4 is an inset on all four sides.
    ui::LayoutConstraint::activate(
        {rows->leadingAnchor().constraintEqualTo(contentView_->leadingAnchor(), 4),
         contentView_->trailingAnchor().constraintEqualTo(rows->trailingAnchor(), 4),
         rows->topAnchor().constraintEqualTo(contentView_->topAnchor(), 4),
         contentView_->bottomAnchor().constraintEqualTo(rows->bottomAnchor(), 4)});
    auto digits = makeRow();
    // This order is both the order on screen and the index in allNumberBtns_, so "1" is at 0 and
    // "0" is at 9.
    for (const char* title : {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"}) {
        auto key = ui::make<ui::Button>(ui::Button::Type::custom);
        key->setTitle(std::string(title), ui::stateNormal);
        allNumberBtns_.push_back(key);
        digits->addArrangedSubview(key);
    }
    acBtn_ = ui::make<ui::Button>(ui::Button::Type::custom);
    swapButton_ = ui::make<ui::Button>(ui::Button::Type::custom);
    backSpaceBtn_ = ui::make<KT3DTouchButton>();
    conversionRateLabel_ = ui::make<ui::Label>();
    conversionRateLabel_->setTextAlignment(graphics::TextAlignment::center);
    conversionRateLabel_->setAdjustsFontSizeToFitWidth(true);
    // A long rate shrinks to as little as half its size.
    conversionRateLabel_->setMinimumScaleFactor(0.5);
    auto keys = ui::make<ui::StackView>();
    keys->setAxis(ui::StackView::Axis::horizontal);
    keys->setDistribution(ui::StackView::Distribution::fillEqually);
    keys->setSpacing(4);
    for (const auto& view :
         std::vector<std::shared_ptr<ui::View>>{acBtn_, swapButton_, conversionRateLabel_, backSpaceBtn_})
        keys->addArrangedSubview(view);
    rows->addArrangedSubview(keys);
    rows->addArrangedSubview(digits);

    // The bar owns the keys and the keys own their handlers, so a strong pointer here would form a
    // cycle.
    std::weak_ptr<KTAccessoryView> weak = self<KTAccessoryView>();
    // Turns a method of the bar into a key handler. The cast holds because the result is attached
    // to buttons only; attaching it to another kind of control would break it.
    auto action = [weak](void (KTAccessoryView::*method)(ui::Button&)) {
        return [weak, method](ui::Control& c) {
            if (auto bar = weak.lock()) (bar.get()->*method)(static_cast<ui::Button&>(c));
        };
    };
    acBtn_->addTarget(action(&KTAccessoryView::acBtnTapped), ui::touchUpInside);
    swapButton_->addTarget(action(&KTAccessoryView::swapSpaceBtnTapped), ui::touchUpInside);
    backSpaceBtn_->addTarget(action(&KTAccessoryView::bckSpaceBtnTapped), ui::touchUpInside);
}

// Call it once per bar. A second call would add another set of views and leave 20 entries in
// allNumberBtns_.
void KTAccessoryView::loadFromNib() {
    buildInterface();
    contentView_->setFrame(bounds());
    // The content follows the bar by its mask, while the rows inside it follow by constraints.
    contentView_->setAutoresizingMask(ui::flexibleWidth | ui::flexibleHeight);
    addSubview(contentView_);
    conversionRateLabel_->layer().setCornerRadius(6);
    conversionRateLabel_->setClipsToBounds(true);
    std::weak_ptr<KTAccessoryView> weak = self<KTAccessoryView>();
    // The long press sits beside the tap action on the same key: a tap deletes, holding clears
    // all.
    backSpaceBtn_->addGestureRecognizer(
        std::make_shared<ui::LongPressGestureRecognizer>([weak](ui::GestureRecognizer& g) {
            if (auto bar = weak.lock()) bar->clearLongGestureWithGesture(g);
        }));
    backSpaceBtn_->layer().setCornerRadius(6);
    backSpaceBtn_->setClipsToBounds(true);
    backSpaceBtn_->setContentMode(ui::ContentMode::center);
    updateAppearance();
}

// Can be repeated after a theme change: it sets properties on existing views and adds none. Theme
// colours, fonts and icon sizes are read anew each time.
void KTAccessoryView::updateAppearance() {
    setBackgroundColor(Color{0, 0, 0, 0});
    contentView_->setBackgroundColor(Color{0, 0, 0, 0});
    const Color secondaryText = ThemeManager::secondaryTextColor();
    // One translucent fill serves the digits and backspace while pressed.
    const graphics::Image pressed = solidImage(secondaryText.withAlphaComponent(0.5));
    for (const auto& key : allNumberBtns_) {
        key->setTitleColor(secondaryText, ui::stateNormal);
        key->setTitleColor(ThemeManager::secondaryBackgroundColor(), ui::stateHighlighted);
        key->setBackgroundImage(pressed, ui::stateHighlighted);
    }

    acBtn_->setTitle(std::string("AC"), ui::stateNormal);
    // The size follows the system's text size setting, and the weight goes up one step when bold
    // text is on.
    acBtn_->setTitleFont(graphics::Font::systemFont(
        graphics::FontMetrics::body().scaledValue(19),
        graphics::isBoldTextEnabled() ? graphics::FontWeight::semibold : graphics::FontWeight::medium));
    acBtn_->setTitleColor(Color{1, 149.0 / 255, 0, 1}, ui::stateNormal);
    acBtn_->setTitleColor(Color{1, 1, 1, 1}, ui::stateHighlighted);
    acBtn_->setBackgroundImage(solidImage(Color::hsb(0.98, 0.84, 0.97, 1)), ui::stateHighlighted);

    swapButton_->setTitleColor(ThemeManager::functionKeyColor(), ui::stateNormal);
    // Drawn at 88 points and fitted to the key (buttons draw their image at its own size).
    const graphics::Image arcs =
        KeypadImages::swapArcs(ThemeManager::accentColor(), ThemeManager::textColor(), 88,
                               KeypadImages::swapLineWidth(ThemeManager::fontMode()));
    swapButton_->setImage(KeypadImages::resized(arcs, ThemeManager::keypadIconSize()), ui::stateNormal);

    conversionRateLabel_->setTextColor(secondaryText);
    conversionRateLabel_->setBackgroundColor(ThemeManager::backgroundColor());

    // Backspace is left out, since it gets its smaller radius of 6 and its own content mode in
    // loadFromNib.
    for (const auto& key : {acBtn_, swapButton_}) {
        key->layer().setCornerRadius(10);
        key->setClipsToBounds(true);
        key->setContentMode(ui::ContentMode::scaleAspectFit);
    }

    backSpaceBtn_->setTitle(std::string(), ui::stateNormal);
    // If the icon is not found, the key keeps whatever image it had before.
    if (auto clear = KeypadIcons::named("clearBck")) {
        auto face = tinted(KeypadImages::resized(*clear, ThemeManager::keypadIconSize()),
                           ThemeManager::clearKeyColor());
        backSpaceBtn_->setImage(face, ui::stateNormal);
        // The same face is set for the pressed state, so that pressing changes just the
        // background.
        backSpaceBtn_->setImage(face, ui::stateHighlighted);
    }
    backSpaceBtn_->setBackgroundImage(pressed, ui::stateHighlighted);
}

// The highlight is cleared before the delegate hears of the tap, so the key is already back to
// normal while the delegate works.
void KTAccessoryView::swapSpaceBtnTapped(ui::Button& sender) {
    sender.setHighlighted(false);
    send(Op::avSwapBtnTapped, [](auto& d) { d.avSwapBtnTapped(); });
}

void KTAccessoryView::bckSpaceBtnTapped(ui::Button&) {
    send(Op::avBackspaceTapped, [](auto& d) { d.avBackspaceTapped(); });
}

void KTAccessoryView::acBtnTapped(ui::Button&) {
    send(Op::avACBtnTapped, [](auto& d) { d.avACBtnTapped(); });
}

void KTAccessoryView::clearLongGestureWithGesture(ui::GestureRecognizer& gesture) {
    // A long press goes on to report changes and its end. Without this check one press would clear
    // several times.
    if (gesture.state() != ui::GestureState::began) return;
    send(Op::avAllClear, [](auto& d) { d.avAllClear(); });
    // Plays even when no delegate answers the clear.
    backSpaceBtn_->btnResetAnimation(*backSpaceBtn_);
}
