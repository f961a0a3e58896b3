#pragma once
// Where the widget host finds the programs it runs (the extensions and the app): beside itself
// (an installed set), then in the build tree's folders of those programs (a host started from its
// own build folder), then in the install's program folder, then on PATH.
#include <filesystem>
#include <string>
#include <vector>

namespace widgets {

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

} // namespace widgets
