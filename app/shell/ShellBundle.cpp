/*
 * Looks the bundle up once, on the first call, and keeps the answer, so a bundle missing then
 * stays missing.
 */
#include "app/shell/ShellBundle.hpp"

#include "platform/foundation/Bundle.hpp"

std::optional<graphics::Image> ShellBundle::image(std::string_view name) {
    static const std::optional<foundation::Bundle> bundle =
        foundation::Bundle::resourceBundle(kBundleFolderName);
    if (!bundle) return std::nullopt;
    return graphics::Image::named(name, bundle->bundlePath());
}
