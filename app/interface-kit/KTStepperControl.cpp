/*
 * A bar with a title between two chevron buttons that steps through a list of strings and wraps at
 * its ends. A tap computes the next position, and step stores it, updates the title and sends
 * value changed; setting the value directly sends nothing. Changes of colour or corner radius go
 * through updateAppearance, which redraws the button images. Creation goes through make, because
 * setupViews needs both a shared owner and the frame.
 */
#include "app/interface-kit/KTStepperControl.hpp"

#include "app/interface-kit/DrawnShapes.hpp"
#include "app/interface-kit/ImageUtilities.hpp"
#include "app/interface-kit/ViewUtilities.hpp"
#include "app/preferences/ColorOperations.hpp"
#include "platform/foundation/StringTable.hpp"
#include "platform/graphics/GraphicsContext.hpp"
#include "platform/ui/LayoutAttribute.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/Window.hpp"

namespace {

using Draw = void (*)(graphics::GraphicsContext&, const graphics::Color&, const graphics::Rect&);

// Draws a 24-point chevron with its colour baked in; alwaysOriginal keeps the button's tint from
// replacing that colour.
graphics::Image chevron(Draw draw, const graphics::Color& color) {
    return graphics::ImageRenderer(graphics::Size{24, 24}, ui::Screen::main().scale)
        .image([&](graphics::GraphicsContext& ctx) {
            draw(ctx, color, graphics::Rect{0, 0, 24, 24});
        })
        .withRenderingMode(graphics::RenderingMode::alwaysOriginal);
}

} // namespace

std::shared_ptr<KTStepperControl> KTStepperControl::make(ui::Rect frame) {
    std::shared_ptr<KTStepperControl> stepper(new KTStepperControl());
    // The frame comes before setupViews, which reads the height for the buttons' first width.
    stepper->setFrame(frame);
    stepper->setupViews();
    return stepper;
}

void KTStepperControl::setupViews() {
    stack_ = ui::make<ui::StackView>();
    stack_->setAlignment(ui::StackView::Alignment::fill);
    stack_->setDistribution(ui::StackView::Distribution::fill);
    addSubview(stack_);
    pinEdges(*stack_, *this);
    // Square buttons: as wide as the bar is high (kept so by each layout pass).
    for (const auto& button : {decreaseBtn_, increaseBtn_}) {
        // The constraints are kept so that layoutSubviews can change their constants: a bar 32
        // points high gets buttons 32 wide.
        squares_.push_back(stackItemSize(*button, ui::LayoutAttribute::width, bounds().height()));
        // Required hugging keeps the buttons from stretching, leaving the spare width to the
        // title.
        button->setContentHuggingPriority(ui::LayoutPriority::required, ui::LayoutAxis::horizontal);
        button->setTitle(std::string(), ui::stateNormal);
    }
    decreaseBtn_->setAccessibilityIdentifier("stepperDecrease");
    increaseBtn_->setAccessibilityIdentifier("stepperIncrease");
    // The stepper holds its buttons, so a strong capture in their actions would form a cycle and
    // keep it alive.
    std::weak_ptr<KTStepperControl> weak = self<KTStepperControl>();
    decreaseBtn_->addTarget(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->decreaseBtnTapped();
        },
        ui::touchUpInside);
    increaseBtn_->addTarget(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->increaseBtnTapped();
        },
        ui::touchUpInside);
    stack_->addArrangedSubview(decreaseBtn_);
    stack_->addArrangedSubview(titleLabel_);
    stack_->addArrangedSubview(increaseBtn_);
    // Stands until setCurrentValue finds an entry for its position.
    titleLabel_->setText(foundation::T("N/A"));
    titleLabel_->setTextAlignment(graphics::TextAlignment::center);
    updateAppearance();
}

void KTStepperControl::updateAppearance() {
    setBackgroundColor(graphics::Color{0, 0, 0, 0});
    layer().setCornerRadius(cornerRadius_);
    // Clips the buttons' square pressed backgrounds to the rounded corners.
    setClipsToBounds(true);
    layer().setBorderWidth(1);
    layer().setBorderColor(stepperColor_.withAlphaComponent(0.8));
    titleLabel_->setTextColor(stepperColor_);
    const graphics::Image press = solidImage(stepperColor_.withAlphaComponent(0.2));
    const graphics::Color normal = stepperColor_.withAlphaComponent(0.8);
    const graphics::Color pressed = withBrightness(stepperColor_, 0.1);
    struct Side {
        std::shared_ptr<ui::Button> button;
        Draw draw;
    };
    for (const Side& side : {Side{decreaseBtn_, drawLeftChevron}, Side{increaseBtn_, drawRightChevron}}) {
        side.button->setBackgroundImage(press, ui::stateHighlighted);
        side.button->setImage(chevron(side.draw, normal), ui::stateNormal);
        side.button->setImage(chevron(side.draw, pressed), ui::stateHighlighted);
    }
}

// The value is stored unclamped, even when no entry matches it.
void KTStepperControl::setCurrentValue(int value) {
    currentValue_ = value;
    // A position outside the list leaves the title as it is.
    if (value >= 0 && static_cast<std::size_t>(value) < datalist_.size())
        titleLabel_->setText(datalist_[static_cast<std::size_t>(value)]);
}

void KTStepperControl::setCornerRadius(double r) {
    cornerRadius_ = r;
    updateAppearance();
}

void KTStepperControl::setStepperColor(graphics::Color c) {
    stepperColor_ = c;
    updateAppearance();
}

// Replaces the upper limit along with the list but leaves the current value and title alone, so
// call setCurrentValue afterwards to show an entry of the new list. An empty list makes the limit
// -1.
void KTStepperControl::setDatalist(std::vector<std::string> list) {
    datalist_ = std::move(list);
    maxRange_ = static_cast<int>(datalist_.size()) - 1;
}

// The value is set before the action goes out, so handlers see the new position.
void KTStepperControl::step(int value) {
    setCurrentValue(value);
    sendActions(ui::valueChanged);
}

void KTStepperControl::decreaseBtnTapped() {
    int value = currentValue_ - 1;
    // Below the lower limit it wraps to the last entry: with three entries and a limit of 0,
    // stepping down from 0 gives 2.
    if (value < minRange_) value = static_cast<int>(datalist_.size()) - 1;
    step(value);
}

void KTStepperControl::increaseBtnTapped() {
    int value = currentValue_ + 1;
    // Past the upper limit it returns to the first entry: with three entries, 2 steps to 3 and so
    // to 0. With an empty list, a step from 0 stays at 0, leaves the title and still sends value
    // changed.
    if (value > maxRange_) value = 0;
    step(value);
}

void KTStepperControl::layoutSubviews() {
    // Set before the base class lays out, so the new widths are in place for that pass.
    for (const auto& square : squares_)
        square->setConstant(bounds().height());
    ui::Control::layoutSubviews();
}
