/*
 * Builds a section header whose opaque label starts 30 in from the left and whose width and height
 * follow the header's.
 */
#include "app/pickers/CurrencyHeaderView.hpp"
#include "platform/ui/Label.hpp"

std::shared_ptr<CurrencyHeaderView> CurrencyHeaderView::make() {
    auto header = ui::make<CurrencyHeaderView>();
    header->label_ = ui::make<ui::Label>(ui::Rect{30, 0, 300, 50});
    header->label_->setAutoresizingMask(ui::flexibleWidth | ui::flexibleHeight);
    header->label_->setOpaque(true);
    header->addSubview(header->label_);
    return header;
}
