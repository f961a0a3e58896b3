#pragma once
// The app's entries in the desktop's search index. Requests run asynchronously; their
// completions run on a queue of the index's choosing, never the caller's.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/search-index/SearchIndexError.hpp"
#include "platform/search-index/SearchableItem.hpp"

namespace search_index {

class SearchIndex {
  public:
    using Completion = std::function<void(std::optional<SearchIndexError> error)>;

    virtual ~SearchIndex() = default;

    // The index every part of the app writes to; tests replace it with
    // `foundation::Shared<SearchIndex>::Override`.
    static SearchIndex& defaultSearchableIndex();
    static std::shared_ptr<SearchIndex> makeShared();

    // Adds the items; an item replaces the entry of the same unique identifier. The completion
    // may be empty.
    virtual void indexSearchableItems(std::vector<SearchableItem> items, Completion completion) = 0;
    // Removes the entries of these unique identifiers; identifiers without one are skipped.
    virtual void deleteSearchableItems(std::vector<std::string> identifiers, Completion completion) = 0;
    // Removes every entry of the app, whatever its domain.
    virtual void deleteAllSearchableItems(Completion completion) = 0;
};

} // namespace search_index
