/*
 * Finds the icon folder in the first of two roots that has it, and loads icons from there by name.
 */
#include "app/quick-actions/KeypadIcons.hpp"

#include <system_error>

#include "platform/foundation/Bundle.hpp"

std::optional<std::filesystem::path> KeypadIcons::folder() {
    std::optional<std::filesystem::path> roots[] = {foundation::Bundle::codeResourcePath(),
                                                    foundation::Bundle::main().resourcePath()};
    for (const auto& root : roots) {
        if (!root) continue;
        // With an error code, a missing or unreadable folder gives false instead of throwing, and
        // the next root is tried.
        std::error_code ec;
        std::filesystem::path candidate = *root / bundleName;
        if (std::filesystem::is_directory(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

std::optional<graphics::Image> KeypadIcons::named(std::string_view name) {
    // Searched again on each call; nothing is remembered between lookups.
    const auto dir = folder();
    if (!dir) return std::nullopt;
    return graphics::Image::named(name, *dir);
}
