/*
 * Finds the kit's folder, trying the installed resources before the build's, and loads images from
 * it by name.
 */
#include "app/interface-kit/InterfaceKitBundle.hpp"

#include <filesystem>
#include <vector>

std::optional<foundation::Bundle> InterfaceKitBundle::find() {
    std::vector<std::filesystem::path> places;
    if (auto installed = foundation::Bundle::main().resourcePath()) places.push_back(*installed);
    if (auto build = foundation::Bundle::codeResourcePath()) places.push_back(*build);
    for (const auto& place : places) {
        if (auto bundle = foundation::Bundle::open(place / kBundleFolderName)) return bundle;
    }
    return std::nullopt;
}

std::optional<graphics::Image> InterfaceKitBundle::image(std::string_view name) {
    // The search runs once, at the first call, and its result is kept for the whole process, even
    // when no folder was found.
    static const std::optional<foundation::Bundle> bundle = find();
    if (!bundle) return std::nullopt;
    return graphics::Image::named(name, bundle->bundlePath());
}
