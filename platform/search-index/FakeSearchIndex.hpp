#pragma once
// A search index in memory for tests: it keeps the entries and the requests in order, and runs
// each completion in a later turn of the main run loop (drain it with runUntilIdle()).
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/search-index/SearchIndex.hpp"

namespace search_index {

class FakeSearchIndex final : public SearchIndex {
  public:
    void indexSearchableItems(std::vector<SearchableItem> items, Completion completion) override;
    void deleteSearchableItems(std::vector<std::string> identifiers, Completion completion) override;
    void deleteAllSearchableItems(Completion completion) override;

    // The entries, in the order they were first indexed.
    std::vector<SearchableItem> items() const;
    // The requests so far: "deleteAll", "delete <count>", "index <count>".
    std::vector<std::string> requests() const;
    // Makes later deletions fail with `error` (none: succeed again).
    void setDeletionError(std::optional<SearchIndexError> error);

  private:
    mutable std::mutex mutex_;
    std::vector<SearchableItem> items_;
    std::vector<std::string> requests_;
    std::optional<SearchIndexError> deletionError_;
};

} // namespace search_index
