#pragma once
// The names of files in a zone folder. A record lies in "<record name>.json"; record, zone and
// container names are made of [A-Za-z0-9_-], so a name never leaves its folder. Sync tools leave
// conflict copies beside a file ("<name>.sync-conflict-20240101-101010-ABC.json",
// "<name> (conflicted copy 2024-01-01 101010).json", "<name> (host's conflicted copy).json") and
// temporary files ("~<name>", ".syncthing.<name>.tmp", "<name>.json.part"); temporary and hidden
// files are not records.
#include <optional>
#include <string>
#include <string_view>

namespace cloud {

struct SyncFolderName {
    static constexpr std::string_view extension = ".json";

    std::string recordName;
    bool isConflictCopy = false;

    static bool isValid(std::string_view name);
    static std::string fileName(std::string_view recordName);
    // What a file of a zone folder holds; none for files that hold no record.
    static std::optional<SyncFolderName> classify(std::string_view fileName);
};

} // namespace cloud
