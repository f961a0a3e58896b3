/*
 * Loads the widgets' images as templates from their resource folder, and falls back to a system
 * symbol of the same name.
 */
#include "extensions/widgets/WidgetAssets.hpp"

#include <optional>
#include <string>

#include "platform/foundation/Bundle.hpp"
#include "platform/graphics/Image.hpp"

declarative::Image WidgetAssets::image(std::string_view name) {
    // Looked up once per process. A failed lookup is remembered too, so a folder that appears
    // later is not noticed.
    static const std::optional<foundation::Bundle> bundle =
        foundation::Bundle::resourceBundle(kBundleFolderName);
    if (bundle)
        if (auto loaded = graphics::Image::named(name, bundle->bundlePath()))
            return declarative::Image::fromImage(
                loaded->withRenderingMode(graphics::RenderingMode::alwaysTemplate));
    return declarative::Image::systemName(std::string(name));
}
