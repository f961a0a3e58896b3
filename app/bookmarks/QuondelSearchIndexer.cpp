/*
 * Mirrors the qualifying records into the search index by remembering the entries last sent and
 * comparing them with the current ones. One request chain runs at a time under busy_; what arrives
 * meanwhile is reduced to a single value in next_, which finished() takes up. The index's
 * callbacks hold only a weak pointer and touch no member, handing their result to the main run
 * loop instead.
 */
#include "app/bookmarks/QuondelSearchIndexer.hpp"

#include <utility>

#include "app/bookmarks/QuondelSearchEntries.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/foundation/Shared.hpp"
#include "platform/search-index/SearchIndex.hpp"

using search_index::SearchableItem;
using search_index::SearchIndex;

void QuondelSearchIndexer::rebuild() {
    rebuilt_ = true;
    if (busy_) {
        // Overrides a waiting update, because a rebuild reads the records afresh and covers it.
        next_ = Next::rebuild;
        return;
    }
    startRebuild();
}

void QuondelSearchIndexer::recordsChanged() {
    if (!rebuilt_) return;
    if (busy_) {
        // A waiting rebuild must not be lowered to an update.
        if (next_ == Next::nothing) next_ = Next::update;
        return;
    }
    startUpdate();
}

void QuondelSearchIndexer::finish(const std::weak_ptr<QuondelSearchIndexer>& weak, bool succeeded) {
    foundation::RunLoop::main().post([weak, succeeded] {
        if (auto indexer = weak.lock()) indexer->finished(succeeded);
    });
}

void QuondelSearchIndexer::startRebuild() {
    busy_ = true;
    auto entries = makeSearchableItems(records_());
    // Recorded before the index has answered; finished() discards it if the request fails.
    indexed_.emplace();
    for (const auto& entry : entries)
        indexed_->emplace(entry.uniqueIdentifier, entry);
    auto index = foundation::Shared<SearchIndex>::get();
    std::weak_ptr<QuondelSearchIndexer> weak = weak_from_this();
    // The entries are indexed from the clearing's answer, on the index's queue.
    index->deleteAllSearchableItems([index, weak, entries = std::move(entries)](auto error) mutable {
        // With no entries to add, the clearing alone completes the rebuild.
        if (error || entries.empty()) return finish(weak, !error);
        index->indexSearchableItems(std::move(entries), [weak](auto failed) { finish(weak, !failed); });
    });
}

void QuondelSearchIndexer::startUpdate() {
    if (!indexed_) return startRebuild();
    Entries now;
    for (const auto& record : records_())
        if (isSearchIndexed(record)) {
            auto entry = makeSearchableItem(record);
            now.emplace(entry.uniqueIdentifier, std::move(entry));
        }
    std::vector<std::string> gone;
    for (const auto& [identifier, entry] : *indexed_)
        if (!now.contains(identifier)) gone.push_back(identifier);
    std::vector<SearchableItem> changed;
    // A new title keeps the identifier but makes the entry differ, so it is sent again; a change
    // of input currency shows up as one identifier gone and one new.
    for (const auto& [identifier, entry] : now)
        if (auto was = indexed_->find(identifier); was == indexed_->end() || was->second != entry)
            changed.push_back(entry);
    indexed_ = std::move(now);
    if (gone.empty() && changed.empty()) return;

    busy_ = true;
    auto index = foundation::Shared<SearchIndex>::get();
    std::weak_ptr<QuondelSearchIndexer> weak = weak_from_this();
    auto indexChanged = [index, weak, changed = std::move(changed)]() mutable {
        if (changed.empty()) return finish(weak, true);
        index->indexSearchableItems(std::move(changed), [weak](auto failed) { finish(weak, !failed); });
    };
    // Removals go first and additions follow only from their successful answer, so a failure in
    // either step ends the chain with one call of finish.
    if (gone.empty()) return indexChanged();
    index->deleteSearchableItems(std::move(gone), [weak, next = std::move(indexChanged)](auto error) mutable {
        if (error) return finish(weak, false);
        next();
    });
}

void QuondelSearchIndexer::finished(bool succeeded) {
    busy_ = false;
    if (!succeeded) {
        // Unknown now: a later change rebuilds, not the one that came while the index failed.
        indexed_.reset();
        if (next_ == Next::update) next_ = Next::nothing;
    }
    // next_ is emptied before the start, which may set busy_ again and let new requests queue up.
    const Next next = std::exchange(next_, Next::nothing);
    if (next == Next::rebuild)
        startRebuild();
    else if (next == Next::update)
        startUpdate();
}
