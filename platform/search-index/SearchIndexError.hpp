#pragma once
// Why the search index could not carry out a request.
#include <string>

namespace search_index {

struct SearchIndexError {
    std::string message;
    bool operator==(const SearchIndexError&) const = default;
};

} // namespace search_index
