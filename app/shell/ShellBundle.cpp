#include "app/shell/ShellBundle.hpp"

#include <filesystem>
#include <vector>

#include "platform/foundation/Bundle.hpp"

namespace {

std::optional<foundation::Bundle> findShellBundle() {
    std::vector<std::filesystem::path> places;
    if (auto installed = foundation::Bundle::main().resourcePath()) places.push_back(*installed);
    if (auto build = foundation::Bundle::codeResourcePath()) places.push_back(*build);
    for (const auto& place : places)
        if (auto bundle = foundation::Bundle::open(place / ShellBundle::kBundleFolderName)) return bundle;
    return std::nullopt;
}

} // namespace

std::optional<graphics::Image> ShellBundle::image(std::string_view name) {
    static const std::optional<foundation::Bundle> bundle = findShellBundle();
    if (!bundle) return std::nullopt;
    return graphics::Image::named(name, bundle->bundlePath());
}
