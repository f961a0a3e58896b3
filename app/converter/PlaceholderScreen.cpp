/*
 * Shows the given name as the screen's title and in the top bar, if it has a label.
 */
#include "app/converter/PlaceholderScreen.hpp"

#include "platform/ui/Label.hpp"

void PlaceholderScreen::viewDidLoad() {
    HKModalViewContoller::viewDidLoad();
    setTitle(name_);
    if (const auto& label = topbarTitleLabel()) label->setText(name_);
}
