#pragma once
// A fresh settings store in a private home for one test; the theme and the kit read it.
#include <memory>

#include "app/preferences/UserDefaultsManager.hpp"
#include "platform/testing/Testing.hpp"

class FreshSettings {
  public:
    FreshSettings() : manager_(UserDefaultsManager::makeFresh()), scope_(manager_) {}
    UserDefaultsManager* operator->() { return manager_.get(); }
    UserDefaultsManager& operator*() { return *manager_; }
    void useLightTheme(bool light) { manager_->setThemeModeSelected(light ? 1 : 0); }

  private:
    varnel_testing::TempHome home_;
    std::shared_ptr<UserDefaultsManager> manager_;
    foundation::Shared<UserDefaultsManager>::Override scope_;
};
