/*
 * Each request does its work on the caller's thread under one mutex, and only the answer is put
 * off: the completion is posted to the main run loop once the lock is released. The entries have
 * therefore changed by the time a call returns, though its completion has not run yet. The
 * accessors hand out copies taken under the same mutex.
 */
#include "platform/search-index/FakeSearchIndex.hpp"

#include <algorithm>

#include "platform/foundation/RunLoop.hpp"

namespace search_index {

void FakeSearchIndex::indexSearchableItems(std::vector<SearchableItem> items, Completion completion) {
    {
        std::lock_guard guard(mutex_);
        requests_.push_back("index " + std::to_string(items.size()));
        for (auto& item : items) {
            // The lookup starts afresh for each item, so two items of one identifier in the same
            // batch leave one entry: the later item, at the place of the earlier.
            auto same = std::find_if(items_.begin(), items_.end(), [&](const SearchableItem& stored) {
                return stored.uniqueIdentifier == item.uniqueIdentifier;
            });
            if (same != items_.end())
                *same = std::move(item);
            else
                items_.push_back(std::move(item));
        }
    }
    if (completion) foundation::RunLoop::main().post([completion] { completion(std::nullopt); });
}

void FakeSearchIndex::deleteSearchableItems(std::vector<std::string> identifiers, Completion completion) {
    {
        std::lock_guard guard(mutex_);
        requests_.push_back("delete " + std::to_string(identifiers.size()));
        std::erase_if(items_, [&](const SearchableItem& stored) {
            return std::find(identifiers.begin(), identifiers.end(), stored.uniqueIdentifier) !=
                   identifiers.end();
        });
    }
    if (completion) foundation::RunLoop::main().post([completion] { completion(std::nullopt); });
}

void FakeSearchIndex::deleteAllSearchableItems(Completion completion) {
    std::optional<SearchIndexError> error;
    {
        std::lock_guard guard(mutex_);
        requests_.push_back("deleteAll");
        // Copied under the lock, so the completion reports the error set at the time of the
        // request, even if it is changed before the run loop gets there.
        error = deletionError_;
        if (!error) items_.clear();
    }
    if (completion) foundation::RunLoop::main().post([completion, error] { completion(error); });
}

std::vector<SearchableItem> FakeSearchIndex::items() const {
    std::lock_guard guard(mutex_);
    return items_;
}

std::vector<std::string> FakeSearchIndex::requests() const {
    std::lock_guard guard(mutex_);
    return requests_;
}

void FakeSearchIndex::setDeletionError(std::optional<SearchIndexError> error) {
    std::lock_guard guard(mutex_);
    deletionError_ = std::move(error);
}

} // namespace search_index
