#pragma once
// Bundles: a folder of resources looked up by name and extension.
#include <filesystem>
#include <optional>
#include <string_view>

namespace foundation {

class Bundle {
  public:
    // A bundle at `path` when it is a folder.
    static std::optional<Bundle> open(const std::filesystem::path& path);
    // The running program's own bundle: the folder of its executable.
    static const Bundle& main();
    // Where the build staged the resources of the system's packages (the "bundle that holds the
    // package's code" when running from the build tree): <build tree>/resources of the build tree
    // the program lies in; none outside a build tree, or when others could change that folder.
    static std::optional<std::filesystem::path> codeResourcePath();
    // A resource bundle folder by name: in the installed program's resources, else in the build's.
    static std::optional<Bundle> resourceBundle(std::string_view folderName);

    const std::filesystem::path& bundlePath() const { return path_; }
    // The bundle's resource folder: <prefix>/share/varnel for a program installed in <prefix>/bin
    // (only when no one but the user or root can change it), else the bundle itself; none when
    // that folder does not exist.
    std::optional<std::filesystem::path> resourcePath() const;
    // The file <name>.<extension> (no dot when the extension is empty) inside the bundle, when it
    // exists; names that are not a single safe path component find nothing.
    std::optional<std::filesystem::path> pathForResource(std::string_view name,
                                                         std::string_view extension) const;

  private:
    explicit Bundle(std::filesystem::path path) : path_(std::move(path)) {}
    std::filesystem::path path_;
};

} // namespace foundation
