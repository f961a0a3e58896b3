/*
 * Builds the share sheet from the bound items' value at that moment.
 */
#include "packages/widget-components/KTActivityViewController.hpp"

std::shared_ptr<ui::ActivityViewController>
KTActivityViewController::makeUIViewController(RepresentableContext&) const {
    auto sheet = std::make_shared<ui::ActivityViewController>(activityItems_.get());
    // The sheet takes a plain list, so none becomes empty.
    sheet->excludedActivityTypes = excludedActivityTypes_.value_or(std::vector<std::string>{});
    return sheet;
}
