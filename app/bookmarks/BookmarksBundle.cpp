#include "app/bookmarks/BookmarksBundle.hpp"

#include <filesystem>
#include <vector>

namespace {

std::optional<foundation::Bundle> findBundle() {
    std::vector<std::filesystem::path> places;
    if (auto installed = foundation::Bundle::main().resourcePath()) places.push_back(*installed);
    if (auto build = foundation::Bundle::codeResourcePath()) places.push_back(*build);
    for (const auto& place : places)
        if (auto bundle = foundation::Bundle::open(place / BookmarksBundle::kBundleFolderName)) return bundle;
    return std::nullopt;
}

} // namespace

std::optional<graphics::Image> BookmarksBundle::image(std::string_view name) {
    static const std::optional<foundation::Bundle> bundle = findBundle();
    if (!bundle) return std::nullopt;
    return graphics::Image::named(name, bundle->bundlePath());
}
