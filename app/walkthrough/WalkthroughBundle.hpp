#pragma once
// The walkthrough's resources: its clips ("<name>.mp4") and logos (SVG), staged beside the build's
// resources or installed with the app.
#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/graphics/Image.hpp"

class WalkthroughBundle {
  public:
    WalkthroughBundle() = delete;
    static constexpr std::string_view bundleName = "Walkthrough.bundle";

    static std::optional<std::filesystem::path> folder();
    // The clip `name`.mp4; the empty path when there is none (a player then plays nothing).
    static std::filesystem::path video(std::string_view name);
    static std::optional<graphics::Image> image(std::string_view name);
};
