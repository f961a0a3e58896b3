#pragma once
// Finishes the icon a quick action's tile shows: the named asset, or a background asset with
// currency symbols or a system symbol written into it, tinted in the theme's tint colour.
#include <optional>

#include "app/quick-actions/QuickActionDisplay.hpp"
#include "platform/graphics/Image.hpp"

class QuickActionIconRenderer {
  public:
    QuickActionIconRenderer() = delete;

    // None when the icon's asset is missing.
    static std::optional<graphics::Image> image(const QuickActionIcon& icon);
};
