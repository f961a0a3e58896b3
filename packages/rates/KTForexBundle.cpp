/*
 * Looks through the candidate folders in order for the resource bundle and keeps the first hit for
 * the rest of the process; a caller of the plain search gets nothing when all fail, while the
 * cached accessor stops the process.
 */
#include "packages/rates/KTForexBundle.hpp"

#include <filesystem>
#include <vector>

#include "platform/foundation/Fatal.hpp"

std::optional<foundation::Bundle> KTForexBundle::find() {
    std::vector<std::filesystem::path> candidates;
    if (auto path = foundation::Bundle::main().resourcePath()) {
        candidates.push_back(*path);
    }
    if (auto path = foundation::Bundle::codeResourcePath()) {
        candidates.push_back(*path);
    }
    candidates.push_back(foundation::Bundle::main().bundlePath());
    for (const auto& candidate : candidates) {
        // An empty path joined with the folder name would be looked up relative to the working
        // directory.
        if (candidate.empty()) {
            continue;
        }
        if (auto bundle = foundation::Bundle::open(candidate / kBundleFolderName)) {
            return bundle;
        }
    }
    return std::nullopt;
}

const foundation::Bundle& KTForexBundle::bundle() {
    static const foundation::Bundle found = [] {
        auto bundle = find();
        if (!bundle) {
            foundation::fatalError("unable to find bundle named KTForex_KTForex");
        }
        return *bundle;
    }();
    return found;
}
