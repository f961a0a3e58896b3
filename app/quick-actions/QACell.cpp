/*
 * Lays out one tile, colours it from the theme and reports its edit button to a delegate. The
 * constructor only creates the views; make adds the constraints, the button's handler and the
 * press recognizer, then applies the first colours, so tiles must come from make. Two separate
 * highlights exist: setHighlighted colours the container view, while the press recognizer colours
 * the cell behind it. updateAppearance sets the cell's normal background again, which is also how
 * a press ends.
 */
#include "app/quick-actions/QACell.hpp"

#include "app/interface-kit/ImageUtilities.hpp"
#include "app/pickers/ScreenParts.hpp"
#include "app/preferences/SharedConstants.hpp"
#include "app/preferences/ThemeManager.hpp"
#include "app/quick-actions/KeypadIcons.hpp"
#include "app/quick-actions/KeypadImages.hpp"
#include "platform/graphics/Font.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/LayoutConstraint.hpp"
#include "platform/ui/LongPressGestureRecognizer.hpp"

QACell::QACell() : ui::CollectionViewCell(reuseIdentifier) {
    containerView_ = ui::make<ui::View>();
    titleImageView_ = ui::make<ui::ImageView>();
    titleLabel_ = ui::make<ui::Label>();
    titleLabel_->setNumberOfLines(2);
    // A long title in a narrow tile (the pad's popover) shrinks a little rather than lose its end.
    titleLabel_->setAdjustsFontSizeToFitWidth(true);
    // At the 14-point size asked for in updateAppearance, the title may shrink to about 9.8
    // points.
    titleLabel_->setMinimumScaleFactor(0.7);
    editButton_ = ui::make<ui::Button>(ui::Button::Type::custom);
}

std::shared_ptr<QACell> QACell::make() {
    auto cell = ui::make<QACell>();
    auto content = cell->contentView();
    const auto& container = cell->containerView_;
    const auto& icon = cell->titleImageView_;
    const auto& title = cell->titleLabel_;
    const auto& edit = cell->editButton_;
    // The container goes in first and fills the content view; icon, title and button are then
    // placed against the container, not the cell.
    addConstrained(*content, {container});
    addConstrained(*container, {icon, title, edit});
    ui::LayoutConstraint::activate({
        container->topAnchor().constraintEqualTo(content->topAnchor()),
        container->leadingAnchor().constraintEqualTo(content->leadingAnchor()),
        container->trailingAnchor().constraintEqualTo(content->trailingAnchor()),
        container->bottomAnchor().constraintEqualTo(content->bottomAnchor()),
        icon->topAnchor().constraintEqualTo(container->topAnchor(), 14),
        icon->leadingAnchor().constraintEqualTo(container->leadingAnchor(), 14),
        icon->widthAnchor().constraintEqualToConstant(40),
        icon->heightAnchor().constraintEqualToConstant(40),
        edit->topAnchor().constraintEqualTo(container->topAnchor(), 8),
        edit->trailingAnchor().constraintEqualTo(container->trailingAnchor(), -8),
        edit->widthAnchor().constraintEqualToConstant(32),
        edit->heightAnchor().constraintEqualToConstant(32),
        title->leadingAnchor().constraintEqualTo(container->leadingAnchor(), 14),
        title->trailingAnchor().constraintEqualTo(container->trailingAnchor(), -10),
        title->bottomAnchor().constraintEqualTo(container->bottomAnchor(), -12),
    });
    // The cell owns the button and the recognizer, and they own these handlers. A strong pointer
    // here would form a cycle and the tile would never be freed.
    std::weak_ptr<QACell> weak = cell;
    edit->addTarget(
        [weak](ui::Control&) {
            if (auto c = weak.lock()) c->outputCuttencyBtnTapped();
        },
        ui::touchUpInside);
    auto press = std::make_shared<ui::LongPressGestureRecognizer>([weak](ui::GestureRecognizer& g) {
        if (auto c = weak.lock()) c->didTapWithRecognizer(g);
    });
    // With no minimum duration the press begins on touch down, so the tile lights at once rather
    // than after a long hold.
    press->minimumPressDuration = 0;
    // Touches still reach the views under the recognizer, so the edit button and the cell's own
    // selection keep working.
    press->setCancelsTouchesInView(false);
    press->setDelegate(std::static_pointer_cast<ui::GestureRecognizerDelegate>(cell));
    cell->addGestureRecognizer(press);
    // Last, because it colours and styles the views that were put together above.
    cell->awakeFromNib();
    return cell;
}

void QACell::awakeFromNib() {
    layer().setCornerRadius(14);
    setClipsToBounds(true);
    updateAppearance();
}

// Can be called again at any time, for example after a theme change: it only sets properties and
// adds no views or handlers. It leaves the container's highlight colour alone.
void QACell::updateAppearance() {
    titleLabel_->setFont(ThemeManager::regularFont(14));
    titleLabel_->setTextColor(ThemeManager::secondaryTextColor());
    titleImageView_->setBackgroundColor(graphics::Color{0, 0, 0, 0});
    titleImageView_->setContentMode(ui::ContentMode::scaleAspectFit);
    // Light mode puts the secondary background on the tile; each other mode uses the plain
    // background.
    const bool light = ThemeManager::effectiveThemeMode() == ThemeMode::light;
    setBackgroundColor(light ? ThemeManager::secondaryBackgroundColor() : ThemeManager::backgroundColor());
    // The icon follows the body text size: when 44 scales to 44, the side is 44 / 1.4, about 31.4
    // points, just inside the 32-point button. A larger text size makes the image larger, but the
    // button's constraints stay at 32.
    const double side = graphics::FontMetrics::body().scaledValue(44) / 1.4;
    // Without the icon the button keeps whatever image it had; the rest of the styling still
    // applies.
    if (auto more = KeypadIcons::named("k_more")) {
        auto sized =
            more->size() == graphics::Size{side, side} ? *more : KeypadImages::resized(*more, {side, side});
        editButton_->setImage(tinted(sized, ThemeManager::tintColor()), ui::stateNormal);
    }
    editButton_->setBackgroundImage(solidImage(ThemeManager::elevatedBackgroundColor()),
                                    ui::stateHighlighted);
    editButton_->layer().setCornerRadius(cornerRadius);
    editButton_->setClipsToBounds(true);
}

void QACell::setHighlighted(bool highlighted) {
    ui::CollectionViewCell::setHighlighted(highlighted);
    // Transparent when not highlighted, so the cell's own background shows through.
    containerView_->setBackgroundColor(highlighted ? ThemeManager::elevatedBackgroundColor()
                                                   : graphics::Color{0, 0, 0, 0});
}

// Began lights the tile, ended and cancelled restore it. Moves in between change nothing, so the
// tile stays lit while the finger slides.
void QACell::didTapWithRecognizer(ui::GestureRecognizer& recognizer) {
    if (recognizer.state() == ui::GestureState::began)
        setBackgroundColor(ThemeManager::elevatedBackgroundColor());
    else if (recognizer.state() == ui::GestureState::ended ||
             recognizer.state() == ui::GestureState::cancelled)
        updateAppearance(); // a cancelled press (the tile left the screen) must not stay lit
}

void QACell::outputCuttencyBtnTapped() {
    // The delegate is held weakly; the local pointer keeps it alive during the call, and a tap
    // after it is gone does nothing.
    auto d = delegate();
    if (d && d->respondsTo(QACellDelegate::Op::editCellWithSender)) d->editCellWithSender(*this);
}
