/*
 * Finds the walkthrough's clips and pictures in its resource bundle. Both lookups go through
 * folder(), and a missing bundle gives an empty path or no image instead of an error.
 */
#include "app/walkthrough/WalkthroughBundle.hpp"

#include <string>
#include <system_error>

#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/Files.hpp"

std::optional<std::filesystem::path> WalkthroughBundle::folder() {
    auto bundle = foundation::Bundle::resourceBundle(bundleName);
    return bundle ? std::optional(bundle->bundlePath()) : std::nullopt;
}

std::filesystem::path WalkthroughBundle::video(std::string_view name) {
    const auto dir = folder();
    const std::string file = std::string(name) + ".mp4";
    // The name is checked as a single path component before it is joined to the folder.
    if (!dir || !foundation::paths::isSafeComponent(file)) return {};
    std::error_code ec;
    auto path = *dir / file;
    // With the error_code overload a failed lookup does not throw and counts as no clip.
    return std::filesystem::is_regular_file(path, ec) ? path : std::filesystem::path{};
}

std::optional<graphics::Image> WalkthroughBundle::image(std::string_view name) {
    const auto dir = folder();
    if (!dir) return std::nullopt;
    return graphics::Image::named(name, *dir);
}
