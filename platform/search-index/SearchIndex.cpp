/*
 * Gives out the index that foundation::Shared holds, and makes the file-backed kind, an
 * FTSSearchIndex on its default file.
 */
#include "platform/search-index/SearchIndex.hpp"

#include "platform/foundation/Shared.hpp"
#include "platform/search-index/FTSSearchIndex.hpp"

namespace search_index {

SearchIndex& SearchIndex::defaultSearchableIndex() {
    return foundation::Shared<SearchIndex>::ref();
}

std::shared_ptr<SearchIndex> SearchIndex::makeShared() {
    return std::make_shared<FTSSearchIndex>(FTSSearchIndex::defaultFile());
}

} // namespace search_index
