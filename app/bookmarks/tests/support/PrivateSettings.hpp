#pragma once
// A settings object of the test's own (standard store and app-group suite in a temporary folder,
// a device that can authenticate), installed as the shared one while alive.
#include <memory>

#include "app/preferences/UserDefaultsManager.hpp"
#include "platform/foundation/Defaults.hpp"
#include "platform/foundation/Shared.hpp"
#include "platform/testing/Testing.hpp"

struct PrivateSettings {
    varnel_testing::TempDir dir;
    std::shared_ptr<foundation::Defaults> standard =
        std::make_shared<foundation::Defaults>(dir.path() / "standard.sqlite");
    std::shared_ptr<foundation::Defaults> group =
        std::make_shared<foundation::Defaults>(dir.path() / "group.sqlite");
    foundation::Shared<UserDefaultsManager>::Override scope{std::make_shared<UserDefaultsManager>(
        standard, group, SettingsEnvironment{[] { return false; }, [] { return true; }})};
};
