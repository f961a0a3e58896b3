#pragma once
// Keeps the search index in step with the saved conversions. A rebuild clears the app's entries
// and indexes every record that qualifies; after the first one, each change of the records sends
// the index only what changed: the entries that went and those that are new or read differently.
// So a conversion saved, edited or removed is found, or gone, in the desktop's search at once.
//
// Requests go to the shared search index one at a time, each after the one before has answered,
// so a later request never lands before an earlier one; changes announced meanwhile become one
// update. A failed request leaves the index unknown: the next change after it rebuilds it.
//
// Threads: main thread; the index's answers are posted back to the main run loop.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/bookmarks/QuondelTapeItem.hpp"
#include "platform/search-index/SearchableItem.hpp"

class QuondelSearchIndexer : public std::enable_shared_from_this<QuondelSearchIndexer> {
  public:
    // The live records, read on the main thread whenever the entries are worked out.
    using Records = std::function<std::vector<QuondelTapeItem>()>;

    explicit QuondelSearchIndexer(Records records) : records_(std::move(records)) {}

    // Clears the app's entries, then indexes every qualifying record.
    void rebuild();
    // The records changed: their entries follow. Nothing before the first rebuild.
    void recordsChanged();

  private:
    using Entries = std::unordered_map<std::string, search_index::SearchableItem>;
    enum class Next { nothing, update, rebuild };

    void startRebuild();
    void startUpdate();
    // The request under way answered (main thread).
    void finished(bool succeeded);
    // Posts `finished` to the main run loop for whoever still holds the indexer.
    static void finish(const std::weak_ptr<QuondelSearchIndexer>& weak, bool succeeded);

    Records records_;
    bool rebuilt_ = false;
    bool busy_ = false;
    Next next_ = Next::nothing;
    // The entries the index holds once the requests sent so far are done; none when unknown.
    std::optional<Entries> indexed_;
};
