/*
 * Finds resource files and folders beside the program, in its installed prefix or in the build
 * tree. A bundle is just a folder path; opening one checks that the folder exists, whereas the
 * main bundle takes the executable's folder unchecked. Named resource bundles are looked for in
 * the main bundle's resource folder first, then in the build tree's.
 */
#include "platform/foundation/Bundle.hpp"

#include <string>

#include "platform/foundation/Files.hpp"

namespace foundation {
namespace fs = std::filesystem;

std::optional<Bundle> Bundle::open(const fs::path& path) {
    // With an error code, a path that cannot be examined counts as absent instead of throwing.
    std::error_code ec;
    if (path.empty() || !fs::is_directory(path, ec)) return std::nullopt;
    return Bundle(path);
}

const Bundle& Bundle::main() {
    static const Bundle bundle(paths::executablePath().parent_path());
    return bundle;
}

std::optional<fs::path> Bundle::codeResourcePath() {
    // Worked out once per process; a resources folder that appears later is not noticed.
    static const std::optional<fs::path> dir = []() -> std::optional<fs::path> {
        auto tree = paths::buildTree();
        if (!tree || !paths::isTrustedFolder(*tree / "resources")) return std::nullopt;
        return *tree / "resources";
    }();
    return dir;
}

std::optional<fs::path> Bundle::resourcePath() const {
    std::error_code ec;
    // Installed as <prefix>/bin/<program>: the prefix's own resources, when no one else can
    // change them (a program copied to /tmp/bin never reads a /tmp/share that anyone may make).
    if (path_.filename() == "bin") {
        // For /usr/bin this is /usr/share/varnel.
        fs::path installed = (path_.parent_path() / "share" / "varnel").lexically_normal();
        if (paths::isTrustedFolder(installed)) return installed;
    }
    if (fs::is_directory(path_, ec)) return path_;
    return std::nullopt;
}

std::optional<fs::path> Bundle::pathForResource(std::string_view name, std::string_view extension) const {
    // Both parts are checked before they are joined to the path.
    if (!paths::isSafeComponent(name)) return std::nullopt;
    if (!extension.empty() && !paths::isSafeComponent(extension)) return std::nullopt;
    std::string file(name);
    if (!extension.empty()) file += "." + std::string(extension);
    // Looks directly in the bundle's folder, not in resourcePath().
    fs::path candidate = path_ / file;
    std::error_code ec;
    if (!fs::is_regular_file(candidate, ec)) return std::nullopt;
    return candidate;
}

std::optional<Bundle> Bundle::resourceBundle(std::string_view folderName) {
    for (auto place : {main().resourcePath(), codeResourcePath()})
        if (place)
            if (auto bundle = open(*place / folderName)) return bundle;
    return std::nullopt;
}

} // namespace foundation
