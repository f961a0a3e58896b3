#pragma once
// The widgets' own images ("varnel.icon", "morvo.ac.circle.fill"...): SVG files in the folder
// VarnelWidgets.bundle beside the installed program or in the build's resource folder, drawn as
// templates in the colour they are given.
#include <string_view>

#include "platform/declarative/Image.hpp"

class WidgetAssets {
  public:
    static constexpr std::string_view kBundleFolderName = "VarnelWidgets.bundle";
    // The image by name; a missing one draws as an unknown symbol (a framed square).
    static declarative::Image image(std::string_view name);
};
