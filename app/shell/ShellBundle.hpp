#pragma once
// The shell's images ("hk_logo" of the rotation cover), from Shell.bundle beside the program or
// in the build's resource folder.
#include <optional>
#include <string_view>

#include "platform/graphics/Image.hpp"

class ShellBundle {
  public:
    static constexpr const char* kBundleFolderName = "Shell.bundle";
    static std::optional<graphics::Image> image(std::string_view name);
};
