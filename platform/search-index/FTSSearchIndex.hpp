#pragma once
// The search index of the desktop build: entries kept in a SQLite full-text index (FTS5) in the
// app-group container, where a desktop search provider can query them. Requests run in order on
// the index's own queue, which also runs their completions; the file is opened there on first use.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/database/Database.hpp"
#include "platform/foundation/Result.hpp"
#include "platform/foundation/SerialQueue.hpp"
#include "platform/search-index/SearchIndex.hpp"

namespace search_index {

class FTSSearchIndex final : public SearchIndex {
  public:
    using SearchCompletion =
        std::function<void(foundation::Result<std::vector<SearchableItem>, SearchIndexError> result)>;

    explicit FTSSearchIndex(std::filesystem::path file);
    ~FTSSearchIndex() override;

    // <app-group container>/Library/SearchIndex/searchable-items.sqlite
    static std::filesystem::path defaultFile();

    void indexSearchableItems(std::vector<SearchableItem> items, Completion completion) override;
    void deleteSearchableItems(std::vector<std::string> identifiers, Completion completion) override;
    void deleteAllSearchableItems(Completion completion) override;

    // Entries whose title, description or keywords hold a word starting with each word of `text`
    // (accents and case ignored), best match first. Words are matched as plain text, never as
    // query syntax.
    void searchableItems(std::string text, SearchCompletion completion);
    // The entries of these identifiers, in the order asked; identifiers without one are left out.
    void searchableItems(std::vector<std::string> identifiers, SearchCompletion completion);

  private:
    // The open index, or why it cannot be opened; only on the queue.
    foundation::Result<database::Database*, SearchIndexError> database();
    // Runs `sql`, with `bound` as its parameter when given, in one write on the queue.
    void run(std::string sql, std::optional<std::string> bound, Completion completion);

    std::filesystem::path file_;
    std::shared_ptr<database::Database> db_;
    foundation::SerialQueue queue_; // declared last: finishes its work before the rest goes
};

} // namespace search_index
