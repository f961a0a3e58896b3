#pragma once
// The bookmark list's drawn images ("cell_lock", "cell_unlocked", "b_more"): SVG files in the folder
// Bookmarks.bundle, found beside the installed program or in the build's resource folder.
#include <optional>
#include <string_view>

#include "platform/foundation/Bundle.hpp"
#include "platform/graphics/Image.hpp"

class BookmarksBundle {
  public:
    static constexpr std::string_view kBundleFolderName = "Bookmarks.bundle";
    // An image by name; none when the bundle or the image is missing.
    static std::optional<graphics::Image> image(std::string_view name);
};
