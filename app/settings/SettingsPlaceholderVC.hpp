#pragma once
// A settings screen still to come: an empty modal under its title, with the back button.
#include <string>

#include "app/interface-kit/HKModalViewContoller.hpp"

class SettingsPlaceholderVC : public HKModalViewContoller {
  public:
    explicit SettingsPlaceholderVC(std::string titleKey);
    const std::string& titleKey() const { return titleKey_; }
    void viewDidLoad() override;
    void updateDefaultUI() override;

  private:
    std::string titleKey_;
    int backToken_ = 0;
};
