#pragma once
// One entry of the search index: an identifier unique within the app, the domain it belongs to,
// and its attributes.
#include <string>

#include "platform/search-index/SearchableItemAttributeSet.hpp"

namespace search_index {

struct SearchableItem {
    std::string uniqueIdentifier;
    std::string domainIdentifier;
    SearchableItemAttributeSet attributeSet;

    bool operator==(const SearchableItem&) const = default;
};

} // namespace search_index
