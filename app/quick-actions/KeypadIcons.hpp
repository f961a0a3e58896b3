#pragma once
// The icons of the keypad and of the quick actions: templates drawn in four stroke weights (the
// font-mode suffixes), looked up by their asset name.
#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/graphics/Image.hpp"

class KeypadIcons {
  public:
    KeypadIcons() = delete;

    static constexpr std::string_view bundleName = "KeypadIcons.bundle";

    // The folder of the icons: staged beside the build's resources, else installed with the app.
    static std::optional<std::filesystem::path> folder();
    // The asset `name` ("k_settings_bold"); none when there is no such icon.
    static std::optional<graphics::Image> named(std::string_view name);
};
