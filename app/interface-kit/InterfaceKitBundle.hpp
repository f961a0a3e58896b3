#pragma once
// The kit's own drawn images ("drag_indicator", "beta", "expand"): SVG files in the folder
// InterfaceKit.bundle, found beside the installed program or in the build's resource folder.
#include <optional>
#include <string_view>

#include "platform/foundation/Bundle.hpp"
#include "platform/graphics/Image.hpp"

class InterfaceKitBundle {
  public:
    static constexpr std::string_view kBundleFolderName = "InterfaceKit.bundle";

    // The bundle folder; none when neither place has it.
    static std::optional<foundation::Bundle> find();
    // An image of the kit by name; none when the bundle or the image is missing.
    static std::optional<graphics::Image> image(std::string_view name);
};
