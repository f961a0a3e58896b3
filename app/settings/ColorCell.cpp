/*
 * Builds a rounded colour swatch with a centred check mark and recolours both together. Cells come
 * from make(), which creates the image view that setSwatchColor later draws into. Neither step
 * hides the mark or looks at the selected flag; the image view is exposed for whoever shows the
 * cell.
 */
#include "app/settings/ColorCell.hpp"

#include "app/interface-kit/DrawnShapes.hpp"
#include "app/interface-kit/ImageUtilities.hpp"
#include "app/preferences/ColorOperations.hpp"
#include "platform/graphics/GraphicsContext.hpp"
#include "platform/ui/LayoutConstraint.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/View.hpp"

namespace {

// Rendered at the main screen's scale, so 30 points become 60 pixels on a screen of scale 2.
graphics::Image checkmark(const graphics::Color& color) {
    return graphics::ImageRenderer({30, 30}, ui::Screen::main().scale)
        .image([&](graphics::GraphicsContext& ctx) {
            drawCheckmark(ctx, color, graphics::Rect{0, 0, 30, 30});
        });
}

} // namespace

std::shared_ptr<ColorCell> ColorCell::make() {
    auto cell = ui::make<ColorCell>();
    cell->selectionImageView_ = ui::make<ui::ImageView>();
    const auto& check = cell->selectionImageView_;
    check->setTranslatesAutoresizingMaskIntoConstraints(false);
    cell->contentView()->addSubview(check);
    ui::LayoutConstraint::activate({
        check->centerXAnchor().constraintEqualTo(cell->contentView()->centerXAnchor()),
        check->centerYAnchor().constraintEqualTo(cell->contentView()->centerYAnchor()),
        check->widthAnchor().constraintEqualToConstant(30),
        check->heightAnchor().constraintEqualToConstant(30),
    });
    // A first mark in black, in place until setSwatchColor chooses one that contrasts with the
    // swatch.
    check->setImage(checkmark(graphics::Color::black()));
    cell->layer().setCornerRadius(4);
    // Cuts the cell's content off at the rounded corners.
    cell->setClipsToBounds(true);
    return cell;
}

void ColorCell::setSwatchColor(const graphics::Color& color) {
    setBackgroundColor(color);
    // The mark is an image and does not follow the background by itself, so a new one is drawn for
    // each colour. A cell not built by make() has no image view here.
    selectionImageView_->setImage(
        withBackgroundColor(checkmark(contrastingTextColor(color)), std::nullopt, color));
}
