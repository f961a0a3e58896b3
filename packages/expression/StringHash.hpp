#pragma once
// Hashing for string-keyed tables that are looked up with string_views, so a look-up never copies.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept {
        return std::hash<std::string_view>{}(text);
    }
    std::size_t operator()(const std::string& text) const noexcept {
        return std::hash<std::string_view>{}(text);
    }
    std::size_t operator()(const char* text) const noexcept { return std::hash<std::string_view>{}(text); }
};
