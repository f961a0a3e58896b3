/*
 * Builds the cells of the region picker and colours them. make creates the three subviews, lays
 * them out in a row inside the content view and gives them their fixed look, while text, flag,
 * background and dot visibility are left to whoever fills the cell. Cells must come from make,
 * since the constructor alone leaves the subview pointers null.
 */
#include "app/pickers/RegionCell.hpp"

#include "app/pickers/ScreenParts.hpp"
#include "app/preferences/ThemeManager.hpp"
#include "platform/graphics/GraphicsContext.hpp"
#include "platform/ui/CollectionViewCell.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/LayoutConstraint.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/View.hpp"
#include "platform/ui/Window.hpp"

RegionCell::RegionCell() : ui::CollectionViewCell(reuseIdentifier) {}

std::shared_ptr<RegionCell> RegionCell::make() {
    auto cell = ui::make<RegionCell>();
    auto content = cell->contentView();
    cell->regionNameLabel_ = ui::make<ui::Label>();
    cell->flagimageView_ = ui::make<ui::ImageView>();
    cell->flagimageView_->setContentMode(ui::ContentMode::scaleAspectFit);
    cell->selectionIndicator_ = ui::make<ui::ImageView>();
    const auto& name = cell->regionNameLabel_;
    const auto& flag = cell->flagimageView_;
    const auto& dot = cell->selectionIndicator_;
    addConstrained(*content, {dot, flag, name});
    // Measured from the content view's leading edge, the dot covers 0 to 10, the flag 18 to 54 (18
    // + 36), and the name starts at 66 (54 + 12). The name's trailing edge is only an upper limit,
    // so a short name keeps its natural width and a long one stops at the cell's edge.
    ui::LayoutConstraint::activate({
        dot->leadingAnchor().constraintEqualTo(content->leadingAnchor()),
        dot->centerYAnchor().constraintEqualTo(content->centerYAnchor()),
        dot->widthAnchor().constraintEqualToConstant(10),
        dot->heightAnchor().constraintEqualToConstant(10),
        flag->leadingAnchor().constraintEqualTo(content->leadingAnchor(), 18),
        flag->centerYAnchor().constraintEqualTo(content->centerYAnchor()),
        flag->widthAnchor().constraintEqualToConstant(36),
        flag->heightAnchor().constraintEqualToConstant(24),
        name->leadingAnchor().constraintEqualTo(flag->trailingAnchor(), 12),
        name->centerYAnchor().constraintEqualTo(content->centerYAnchor()),
        name->trailingAnchor().constraintLessThanOrEqualTo(content->trailingAnchor()),
    });
    name->setFont(ThemeManager::labelFont(0));
    name->setOpaque(true);
    flag->layer().setCornerRadius(8);
    flag->setClipsToBounds(true);
    dot->setOpaque(true);
    dot->setHidden(true);
    // Half of the 10 point side, which together with the clipping below turns the square image
    // into a round dot.
    dot->layer().setCornerRadius(5);
    dot->setClipsToBounds(true);
    const auto tint = ThemeManager::tintColor();
    // The tint is painted into the image once, when the cell is made; setCellBackgroundColor
    // changes only what lies behind it.
    dot->setImage(graphics::ImageRenderer(graphics::Size{20, 20}, ui::Screen::main().scale, true)
                      .image([&](graphics::GraphicsContext& ctx) {
                          ctx.setFillColor(tint);
                          ctx.fill(graphics::Rect{0, 0, 20, 20});
                      }));
    return cell;
}

void RegionCell::setCellBackgroundColor(const graphics::Color& color) {
    setBackgroundColor(color);
    // The null test lets this run on a cell that was constructed without make.
    for (const std::shared_ptr<ui::View>& v : std::initializer_list<std::shared_ptr<ui::View>>{
             selectionIndicator_, flagimageView_, regionNameLabel_})
        if (v) v->setBackgroundColor(color);
}
