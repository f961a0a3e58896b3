#include "platform/foundation/StringTable.hpp"

#include <fstream>

#include <nlohmann/json.hpp>

namespace foundation {

std::string StringTable::lookup(std::string_view key) const {
    std::lock_guard guard(mutex_);
    if (auto it = table_.find(key); it != table_.end()) return it->second;
    return std::string(key);
}

void StringTable::set(std::string key, std::string text) {
    std::lock_guard guard(mutex_);
    table_[std::move(key)] = std::move(text);
}

bool StringTable::loadJsonFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    auto json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return false;
    std::lock_guard guard(mutex_);
    for (auto& [key, value] : json.items()) {
        if (value.is_string()) table_[key] = value.get<std::string>();
    }
    return true;
}

void StringTable::clear() {
    std::lock_guard guard(mutex_);
    table_.clear();
}

std::string T(std::string_view key) {
    return StringTable::shared().lookup(key);
}

} // namespace foundation
