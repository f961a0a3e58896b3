/*
 * Shows an empty modal whose one content is a title looked up from the key given at construction.
 * The constructor registers the view's builder under the name it passes to the base class, and
 * viewDidLoad then applies the title and the buttons through updateDefaultUI.
 */
#include "app/settings/SettingsPlaceholderVC.hpp"

#include "app/pickers/ScreenParts.hpp"
#include "platform/foundation/StringFormat.hpp"
#include "platform/foundation/StringTable.hpp"
#include "platform/ui/InterfaceFile.hpp"

SettingsPlaceholderVC::SettingsPlaceholderVC(std::string titleKey)
    : HKModalViewContoller("SettingsPlaceholderVC"), titleKey_(std::move(titleKey)) {
    // The static initialiser runs once, at the first construction, so later instances don't
    // register the builder again.
    static const bool registered = [] {
        ui::InterfaceFile::add<SettingsPlaceholderVC>(
            "SettingsPlaceholderVC", [](SettingsPlaceholderVC& owner) { return makeScreenRoot(owner).root; });
        return true;
    }();
    (void)registered;
}

void SettingsPlaceholderVC::viewDidLoad() {
    HKModalViewContoller::viewDidLoad();
    updateDefaultUI();
}

void SettingsPlaceholderVC::updateDefaultUI() {
    if (topbarTitleImage()) topbarTitleImage()->setImage(std::nullopt);
    if (topbarTitleLabel()) {
        topbarTitleLabel()->setText(foundation::localizedCapitalized(foundation::T(titleKey_)));
        topbarTitleLabel()->setHidden(false);
    }
    if (topbarDragImageView()) topbarDragImageView()->setHidden(true);
    HKModalViewContoller::updateDefaultUI();
    // The token is a member so that it lasts from one updateDefaultUI to the next.
    applyCloseOrBackButtons(*this, backToken_);
}
