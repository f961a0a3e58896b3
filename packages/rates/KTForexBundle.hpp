#pragma once
// The package's resource bundle "KTForex_KTForex.bundle": the currency list, the region map, one
// detail file per currency, the flag pictures and the backup rates.
#include <optional>

#include "platform/foundation/Bundle.hpp"

class KTForexBundle {
  public:
    static constexpr const char* kBundleFolderName = "KTForex_KTForex.bundle";

    // The bundle, found once per process on first use; stops the process when it cannot be found.
    static const foundation::Bundle& bundle();
    // One search of the three places, in order: the main bundle's resource folder, the folder of
    // the package's code resources, the main bundle itself. Not cached.
    static std::optional<foundation::Bundle> find();
};
