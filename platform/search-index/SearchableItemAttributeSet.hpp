#pragma once
// What the search index shows and matches of one item.
#include <string>
#include <vector>

namespace search_index {

// The content type identifier of JSON data.
inline constexpr const char* kContentTypeJSON = "public.json";

struct SearchableItemAttributeSet {
    std::string contentType;
    std::string title;
    std::string contentDescription;
    std::vector<std::string> keywords;

    bool operator==(const SearchableItemAttributeSet&) const = default;
};

} // namespace search_index
