/*
 * Makes the divider as a shared view and pins its height to 6 before returning it.
 */
#include "app/interface-kit/HKAlertGroupDividerView.hpp"

#include "app/interface-kit/ViewUtilities.hpp"

std::shared_ptr<HKAlertGroupDividerView> HKAlertGroupDividerView::make() {
    std::shared_ptr<HKAlertGroupDividerView> divider(new HKAlertGroupDividerView());
    stackItemSize(*divider, ui::LayoutAttribute::height, 6);
    return divider;
}
