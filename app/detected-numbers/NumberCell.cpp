/*
 * Builds one card of the strip and works out how big it has to be. make creates the cell and then
 * runs setup, which nests a label inside a coloured container and ties both to the content view
 * with constraints. fittingSize measures a text without a cell, so it has to use the same font and
 * inset as setup, or the text would no longer match the space it gets. Selecting the cell changes
 * its border and leaves the layout alone.
 */
#include "app/detected-numbers/NumberCell.hpp"

#include <cmath>

#include "app/interface-kit/InterfaceIdiom.hpp"
#include "app/preferences/ThemeManager.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "platform/graphics/Font.hpp"
#include "platform/ui/LayoutConstraint.hpp"

namespace {
constexpr double kCornerRadius = 8;
// Shared by the label constraints in setup and the sum in fittingSize, so a change here moves both
// together.
constexpr double kTextInset = 10;

// The system's grouped background for the extension's appearance.
graphics::Color groupedBackground() {
    auto& settings = UserDefaultsManager::shared();
    // Mode 1 gives the light grey; any other value falls to the near-black.
    return settings.themeModeForExtensionSelected() == 1 ? graphics::Color{0.949, 0.949, 0.969, 1}
                                                         : graphics::Color{0.110, 0.110, 0.118, 1};
}
} // namespace

NumberCell::NumberCell() : ui::CollectionViewCell(reuseIdentifier) {}

std::shared_ptr<NumberCell> NumberCell::make() {
    auto cell = std::shared_ptr<NumberCell>(new NumberCell());
    cell->setup();
    return cell;
}

graphics::Font NumberCell::numberFont() {
    const double size = isPadIdiom() ? 22 : 14;
    return graphics::Font::systemFont(graphics::FontMetrics::body().scaledValue(size),
                                      graphics::isBoldTextEnabled() ? graphics::FontWeight::medium
                                                                    : graphics::FontWeight::regular);
}

// An empty text still gets a cell 20 points wide, the two insets alone. The height has a floor of
// 1.2 times the font size: at 14 points that is 16.8, rounded up to 17, so the cell is at least 37
// points high. Rounding up keeps a fractional width from cutting off the text.
ui::Size NumberCell::fittingSize(const std::string& text) {
    ui::Label probe;
    probe.setFont(numberFont());
    probe.setText(text);
    const auto size = probe.intrinsicContentSize();
    const double width = text.empty() ? 0 : std::ceil(size.width);
    const double height = std::ceil(std::max(size.height, numberFont().pointSize * 1.2));
    return {width + 2 * kTextInset, height + 2 * kTextInset};
}

void NumberCell::setup() {
    container_ = ui::make<ui::View>();
    numberLbl_ = ui::make<ui::Label>();
    container_->layer().setCornerRadius(kCornerRadius);
    fromExtension_ = UserDefaultsManager::isAccessFromSafariExtension();
    auto content = contentView();
    container_->setTranslatesAutoresizingMaskIntoConstraints(false);
    numberLbl_->setTranslatesAutoresizingMaskIntoConstraints(false);
    content->addSubview(container_);
    container_->addSubview(numberLbl_);
    ui::LayoutConstraint::activate({
        container_->topAnchor().constraintEqualTo(content->topAnchor()),
        container_->leadingAnchor().constraintEqualTo(content->leadingAnchor()),
        container_->bottomAnchor().constraintEqualTo(content->bottomAnchor()),
        container_->trailingAnchor().constraintEqualTo(content->trailingAnchor()),
        numberLbl_->leadingAnchor().constraintEqualTo(container_->leadingAnchor(), kTextInset),
        numberLbl_->trailingAnchor().constraintEqualTo(container_->trailingAnchor(), -kTextInset),
        numberLbl_->topAnchor().constraintEqualTo(container_->topAnchor(), kTextInset),
        numberLbl_->bottomAnchor().constraintEqualTo(container_->bottomAnchor(), -kTextInset),
    });
    if (fromExtension_)
        container_->setBackgroundColor(groupedBackground());
    else if (UserDefaultsManager::shared().themeModeSelected() == 1)
        container_->setBackgroundColor(ThemeManager::backgroundColor());
    else
        container_->setBackgroundColor(ThemeManager::secondaryBackgroundColor());
    numberLbl_->setFont(numberFont());
}

void NumberCell::setSelected(bool selected) {
    ui::CollectionViewCell::setSelected(selected);
    // container_ is null until setup has run, so an earlier call stops here.
    if (!container_) return;
    container_->layer().setCornerRadius(kCornerRadius);
    container_->layer().setBorderWidth(selected ? 1 : 0);
    container_->layer().setBorderColor(ThemeManager::tintColor());
}
