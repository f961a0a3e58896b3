/*
 * The folder is looked up on the first call only, and that result, even none, is kept.
 */
#include "app/bookmarks/BookmarksBundle.hpp"

std::optional<graphics::Image> BookmarksBundle::image(std::string_view name) {
    static const std::optional<foundation::Bundle> bundle =
        foundation::Bundle::resourceBundle(kBundleFolderName);
    if (!bundle) return std::nullopt;
    return graphics::Image::named(name, bundle->bundlePath());
}
