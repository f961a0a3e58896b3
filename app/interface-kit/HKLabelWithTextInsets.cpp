/*
 * Keeps a label's reported size in step with its text margins. Each setter invalidates the
 * intrinsic size, as the margins are part of it and the layout would otherwise keep the old one.
 */
#include "app/interface-kit/HKLabelWithTextInsets.hpp"

void HKLabelWithTextInsets::setTextInsets(graphics::EdgeInsets insets) {
    textInsets_ = insets;
    invalidateIntrinsicContentSize();
}

void HKLabelWithTextInsets::setTopTextInset(double v) {
    textInsets_.top = v;
    invalidateIntrinsicContentSize();
}

void HKLabelWithTextInsets::setLeftTextInset(double v) {
    textInsets_.left = v;
    invalidateIntrinsicContentSize();
}

void HKLabelWithTextInsets::setBottomTextInset(double v) {
    textInsets_.bottom = v;
    invalidateIntrinsicContentSize();
}

void HKLabelWithTextInsets::setRightTextInset(double v) {
    textInsets_.right = v;
    invalidateIntrinsicContentSize();
}

ui::Size HKLabelWithTextInsets::intrinsicContentSize() const {
    ui::Size text = ui::Label::intrinsicContentSize();
    return {text.width + textInsets_.left + textInsets_.right,
            text.height + textInsets_.top + textInsets_.bottom};
}

// The margins come off the offered size before the text is measured and go back on afterwards.
// With 8 points on each side, an offered width of 100 leaves 84 for wrapping, and text 80 wide
// reports 96.
ui::Size HKLabelWithTextInsets::sizeThatFits(ui::Size size) const {
    const double across = textInsets_.left + textInsets_.right, down = textInsets_.top + textInsets_.bottom;
    ui::Size text = ui::Label::sizeThatFits({size.width - across, size.height - down});
    return {text.width + across, text.height + down};
}
