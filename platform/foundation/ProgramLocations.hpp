#pragma once
// Where one program of the system finds another that it runs (the widget host its extensions, the
// action and the search provider the app): beside itself (an installed set), then in the build
// tree's folders of those programs (a program started from its own build folder), then in the
// install's program folder, then on PATH.
#include <filesystem>
#include <string>
#include <vector>

namespace foundation {

struct ProgramLocation {
    // The program's full path; its bare name when no folder has it.
    std::string program;
    // When not found: every folder looked in, for the error that names them.
    std::string searched;
    bool found() const { return searched.empty(); }
};

class ProgramLocations {
  public:
    ProgramLocations() = delete;
    // The folders looked in before PATH, in order, each once.
    static std::vector<std::filesystem::path> folders();
    // The first executable file `name` in `folders`, then in PATH's folders.
    static ProgramLocation
    locate(const std::string& name,
           const std::vector<std::filesystem::path>& folders = ProgramLocations::folders());
};

} // namespace foundation
