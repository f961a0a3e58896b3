/*
 * Builds and runs one item of a key's popup. The item is first made bare, then build lays two
 * one-point lines on its edges, stores the action and sets the icon and the fixed height. One of
 * the two lines shows at a time, chosen by setBorderAtTop. run can later be called to play the
 * click, if enabled, and then call the action.
 */
#include "app/quick-actions/KTQuickActionView.hpp"

#include "platform/media/SystemSounds.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/View.hpp"

namespace {
constexpr std::uint32_t itemClickSound = 1520;
}

KTQuickActionView::KTQuickActionView() : ui::Button(ui::Button::Type::custom) {}

std::shared_ptr<KTQuickActionView> KTQuickActionView::initWithImage(std::optional<graphics::Image> image,
                                                                    Action action) {
    auto item = std::make_shared<KTQuickActionView>();
    item->build(std::move(image), std::move(action));
    return item;
}

void KTQuickActionView::build(std::optional<graphics::Image> image, Action action) {
    topBorder_ = ui::make<ui::View>();
    bottomBorder_ = ui::make<ui::View>();
    for (const auto& border : {topBorder_, bottomBorder_}) {
        border->setTranslatesAutoresizingMaskIntoConstraints(false);
        // The colour starts fully transparent, so the visible line shows nothing until
        // setBorderColor is called.
        border->setBackgroundColor(borderColor_);
        border->setUserInteractionEnabled(false);
        addSubview(border);
        border->leadingAnchor().constraintEqualTo(leadingAnchor())->setActive(true);
        border->trailingAnchor().constraintEqualTo(trailingAnchor())->setActive(true);
        border->heightAnchor().constraintEqualToConstant(1)->setActive(true);
    }
    topBorder_->topAnchor().constraintEqualTo(topAnchor())->setActive(true);
    bottomBorder_->bottomAnchor().constraintEqualTo(bottomAnchor())->setActive(true);
    setBorderAtTop(false);
    action_ = std::move(action);
    setImage(std::move(image), ui::stateNormal);
    heightAnchor().constraintEqualToConstant(height)->setActive(true);
    // Stacks place their items by frame: start at the height the constraint asks for.
    setFrame({0, 0, 0, height});
}

void KTQuickActionView::setBorderColor(graphics::Color color) {
    // Stored as well as applied: build reads it when it makes the lines, so a colour set earlier
    // is kept.
    borderColor_ = color;
    if (topBorder_) topBorder_->setBackgroundColor(color);
    if (bottomBorder_) bottomBorder_->setBackgroundColor(color);
}

void KTQuickActionView::setBorderAtTop(bool atTop) {
    borderAtTop_ = atTop;
    if (topBorder_) topBorder_->setHidden(!atTop);
    if (bottomBorder_) bottomBorder_->setHidden(atTop);
}

void KTQuickActionView::run() {
    // Holds the item until the action returns, since the action may drop the last other owner, for
    // example by emptying the popup. The item must already be owned by a shared_ptr.
    auto keep = shared_from_this();
    if (!disableHaptic_) media::SystemSounds::shared().play(itemClickSound);
    if (action_) action_(*this);
}
