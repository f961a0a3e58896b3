#pragma once
// The running program's string table: user-visible texts looked up by key.
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/foundation/Shared.hpp"

namespace foundation {

class StringTable {
  public:
    static StringTable& shared() { return Shared<StringTable>::ref(); }

    // The text for key, or the key itself when the table has none.
    std::string lookup(std::string_view key) const;
    void set(std::string key, std::string text);
    // Merges a JSON object of key -> text; false when the file is missing or not such an object.
    bool loadJsonFile(const std::filesystem::path& file);
    void clear();

  private:
    mutable std::mutex mutex_;
    std::map<std::string, std::string, std::less<>> table_;
};

// Shorthand for StringTable::shared().lookup(key).
std::string T(std::string_view key);

} // namespace foundation
