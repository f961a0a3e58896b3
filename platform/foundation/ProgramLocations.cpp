/*
 * Searches an ordered list of folders for an executable file and returns its full path, or the
 * bare name with a text of the places tried. folders() builds the list, two of its sources
 * depending on build macros, and locate() puts PATH's folders after it and takes the first hit.
 */
#include "platform/foundation/ProgramLocations.hpp"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "platform/foundation/Files.hpp"

namespace foundation {
namespace fs = std::filesystem;

namespace {

// Empty parts are dropped: "/a::/b:" gives /a and /b.
std::vector<fs::path> splitFolders(std::string_view list) {
    std::vector<fs::path> out;
    while (!list.empty()) {
        const auto colon = list.find(':');
        if (auto part = list.substr(0, colon); !part.empty()) out.emplace_back(part);
        // npos + 1 wraps to 0, so without this break the last part would be read again forever.
        if (colon == std::string_view::npos) break;
        list.remove_prefix(colon + 1);
    }
    return out;
}

bool isProgram(const fs::path& file) {
    // With the error code, a missing file answers false instead of throwing.
    std::error_code ec;
    return fs::is_regular_file(file, ec) && access(file.c_str(), X_OK) == 0;
}

} // namespace

std::vector<fs::path> ProgramLocations::folders() {
    std::vector<fs::path> out;
    auto add = [&](const fs::path& folder) {
        if (!folder.empty() && std::find(out.begin(), out.end(), folder) == out.end()) out.push_back(folder);
    };
    add(paths::executablePath().parent_path());
#ifdef VARNEL_BUILD_PROGRAM_FOLDERS
    if (auto tree = paths::buildTree())
        for (const auto& folder : splitFolders(VARNEL_BUILD_PROGRAM_FOLDERS))
            add(*tree / folder);
#endif
#ifdef VARNEL_INSTALL_PROGRAM_FOLDER
    add(VARNEL_INSTALL_PROGRAM_FOLDER);
#endif
    return out;
}

ProgramLocation ProgramLocations::locate(const std::string& name, const std::vector<fs::path>& folders) {
    const char* path = std::getenv("PATH");
    std::vector<fs::path> everywhere = folders;
    for (const auto& folder : splitFolders(path ? path : ""))
        everywhere.push_back(folder);
    for (const auto& folder : everywhere)
        if (isProgram(folder / name)) return {(folder / name).string(), {}};
    // For folders /a and /b and PATH /bin the text is "/a, /b or PATH (/bin)". It is never empty,
    // which found() relies on.
    std::string searched;
    for (const auto& folder : folders)
        searched += (searched.empty() ? "" : ", ") + folder.string();
    searched += std::string(searched.empty() ? "" : " or ") + "PATH (" + (path ? path : "") + ")";
    return {name, searched};
}

} // namespace foundation
