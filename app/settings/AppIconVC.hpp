#pragma once
// The app icon screen: the sixteen icons as bordered buttons, the one in use marked; a tap asks
// for that icon (the first is the primary icon, so choosing it removes the alternate icon) and the
// marks follow on the next turn of the main loop from what the icon service then reports.
#include <memory>
#include <vector>

#include "app/interface-kit/HKModalViewContoller.hpp"
#include "app/settings/KTAppIconButton.hpp"

class AppIconVC : public HKModalViewContoller {
  public:
    AppIconVC();

    const std::vector<std::shared_ptr<KTAppIconButton>>& allIconBtns() const { return allIconBtns_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void updateDefaultUI() override;
    // Wires, fills and marks the buttons; the icon in use wins over `selectedIndex`.
    void updateIconButtons(int selectedIndex);
    void appIconBtnTapped(ui::Button& sender);
    void backBtnTapped();

  private:
    friend struct AppIconVCFile;
    std::vector<std::shared_ptr<KTAppIconButton>> allIconBtns_;
    std::vector<int> tapTokens_;
    int backToken_ = 0;
};
