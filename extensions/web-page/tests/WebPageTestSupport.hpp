#pragma once
// A private home with the extension's two stores, installed as the shared settings.
#include <memory>

#include "extensions/web-page/SafariExtensionDefaultsManager.hpp"
#include "platform/foundation/Defaults.hpp"
#include "platform/foundation/Files.hpp"
#include "platform/foundation/Shared.hpp"
#include "platform/testing/Testing.hpp"

struct ExtensionStores {
    varnel_testing::TempHome home;
    std::shared_ptr<foundation::Defaults> group = foundation::Defaults::openSuite(foundation::kAppGroupIdentifier);
    std::shared_ptr<foundation::Defaults> standard = foundation::Defaults::openStandard();
    std::shared_ptr<SafariExtensionDefaultsManager> manager =
        std::make_shared<SafariExtensionDefaultsManager>(group, standard);
    foundation::Shared<SafariExtensionDefaultsManager>::Override installed{manager};
};
