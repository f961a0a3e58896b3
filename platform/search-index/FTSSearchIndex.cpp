/*
 * Keeps searchable items in one SQLite table and finds them by the beginnings of words through an
 * FTS5 index that triggers keep in step with it. Each request becomes a job on the serial queue:
 * it gets the database, which is opened if need be, does its work and calls the completion there.
 * Because db_ is touched only in these jobs, it needs no lock. Changes go through a write on the
 * database and searches through queryItems, and both turn database errors into a SearchIndexError.
 */
#include "platform/search-index/FTSSearchIndex.hpp"

#include <nlohmann/json.hpp>

#include "platform/foundation/Files.hpp"

namespace search_index {
namespace fs = std::filesystem;
using database::Database;
using database::DatabaseError;
using foundation::Unit;

namespace {

// Keywords are kept in one column, apart by a control character the tokenizer splits on.
constexpr char kKeywordSeparator = '\x1f';

// Builds the tables of version 1 in a new file, which comes with version 0. There is no step from
// any other version, so that is reported as an error.
Database::Outcome createSchema(Database& db, int fromVersion) {
    if (fromVersion != 0) return Database::Outcome::failure({1, "unknown search index version"});
    // items_text holds only the word index and reads its text from items, so each change to items
    // must be mirrored by a trigger. To take a row out, FTS5 needs the special 'delete' insert
    // with exactly the old values, or stale words stay in the index; an update therefore removes
    // the old text and then adds the new. The tokenizer folds case and accents, so "cafe" finds
    // "Café".
    return db.execute(R"sql(
        CREATE TABLE items(
            uniqueIdentifier TEXT PRIMARY KEY NOT NULL,
            domainIdentifier TEXT NOT NULL,
            contentType TEXT NOT NULL,
            title TEXT NOT NULL,
            contentDescription TEXT NOT NULL,
            keywords TEXT NOT NULL);
        CREATE VIRTUAL TABLE items_text USING fts5(
            title, contentDescription, keywords,
            content='items', content_rowid='rowid', tokenize='unicode61 remove_diacritics 2');
        CREATE TRIGGER items_inserted AFTER INSERT ON items BEGIN
            INSERT INTO items_text(rowid, title, contentDescription, keywords)
            VALUES (new.rowid, new.title, new.contentDescription, new.keywords);
        END;
        CREATE TRIGGER items_deleted AFTER DELETE ON items BEGIN
            INSERT INTO items_text(items_text, rowid, title, contentDescription, keywords)
            VALUES ('delete', old.rowid, old.title, old.contentDescription, old.keywords);
        END;
        CREATE TRIGGER items_updated AFTER UPDATE ON items BEGIN
            INSERT INTO items_text(items_text, rowid, title, contentDescription, keywords)
            VALUES ('delete', old.rowid, old.title, old.contentDescription, old.keywords);
            INSERT INTO items_text(rowid, title, contentDescription, keywords)
            VALUES (new.rowid, new.title, new.contentDescription, new.keywords);
        END;
    )sql");
}

// An empty list becomes an empty string, which splitKeywords turns back into an empty list.
std::string joinKeywords(const std::vector<std::string>& keywords) {
    std::string joined;
    for (const auto& keyword : keywords) {
        if (!joined.empty()) joined += kKeywordSeparator;
        joined += keyword;
    }
    return joined;
}

std::vector<std::string> splitKeywords(std::string_view joined) {
    std::vector<std::string> keywords;
    // Without this check the loop would give one empty keyword for an item that has none.
    if (joined.empty()) return keywords;
    std::size_t start = 0;
    for (;;) {
        const auto end = joined.find(kKeywordSeparator, start);
        // For the last keyword end is npos, and the huge count that results is cut by substr to
        // what is left. With "a", the separator and "bc", the first round takes "a" and sets start
        // to 2, and the second takes "bc" and stops.
        keywords.emplace_back(joined.substr(start, end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return keywords;
}

// Every blank-separated word as a quoted prefix term, so the text is never read as query syntax.
std::string matchExpression(std::string_view text) {
    // The text red "x becomes "red"* """x"* here. FTS5 reads terms set side by side as AND, so
    // every word has to match. A word that the tokenizer splits, such as foo-bar, becomes a phrase
    // whose last part is the prefix.
    std::string expression;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n'))
            ++i;
        std::size_t end = i;
        while (end < text.size() && text[end] != ' ' && text[end] != '\t' && text[end] != '\n')
            ++end;
        // Trailing blanks bring the loop here with nothing left, and stopping avoids adding an
        // empty term.
        if (end == i) break;
        if (!expression.empty()) expression += ' ';
        expression += '"';
        // Inside an FTS5 string a double quote is written twice; a single one would end the term
        // early and let the rest be read as syntax.
        for (char c : text.substr(i, end - i))
            expression += c == '"' ? std::string("\"\"") : std::string(1, c);
        expression += "\"*";
        i = end;
    }
    return expression;
}

// Completions receive no error at all on success, hence the empty optional.
std::optional<SearchIndexError> failureOf(const Database::Outcome& outcome) {
    if (outcome) return std::nullopt;
    return SearchIndexError{outcome.error().message};
}

// The entries a query of the six item columns gives, with its one parameter bound to `bound`.
foundation::Result<std::vector<SearchableItem>, SearchIndexError> queryItems(Database& db, const char* sql,
                                                                             const std::string& bound) {
    using R = foundation::Result<std::vector<SearchableItem>, SearchIndexError>;
    auto query = db.statement(sql);
    if (!query) return R::failure({query.error().message});
    auto& q = query.value();
    q.bindText(1, bound);
    // A column without a value reads as an empty string.
    auto column = [&q](int i) { return std::string(q.text(i).value_or("")); };
    std::vector<SearchableItem> found;
    // A step has three results: a failure, a row, or false at the end. A failure part way drops
    // the rows already collected, so the caller gets either the full answer or an error.
    for (auto row = q.step();; row = q.step()) {
        if (!row) return R::failure({row.error().message});
        if (!row.value()) break;
        // Both searches must select their columns in this order. Columns count from 0, while the
        // bound parameter above counts from 1.
        found.push_back({column(0), column(1), {column(2), column(3), column(4), splitKeywords(column(5))}});
    }
    return R::success(std::move(found));
}

} // namespace

FTSSearchIndex::FTSSearchIndex(fs::path file) : file_(std::move(file)), queue_("search-index") {}

FTSSearchIndex::~FTSSearchIndex() = default;

fs::path FTSSearchIndex::defaultFile() {
    return foundation::paths::appGroupContainer() / "Library" / "SearchIndex" / "searchable-items.sqlite";
}

foundation::Result<Database*, SearchIndexError> FTSSearchIndex::database() {
    using R = foundation::Result<Database*, SearchIndexError>;
    // A failed opening leaves db_ empty, so the next request tries again. The pointer handed out
    // still belongs to db_.
    if (!db_) {
        auto opened = Database::open(file_, Database::Schema{1, createSchema});
        if (!opened) return R::failure({"cannot open the search index: " + opened.error().message});
        db_ = std::move(opened).value();
    }
    return R::success(db_.get());
}

void FTSSearchIndex::indexSearchableItems(std::vector<SearchableItem> items, Completion completion) {
    queue_.async([this, items = std::move(items), completion = std::move(completion)] {
        auto db = database();
        std::optional<SearchIndexError> error = db ? std::nullopt : std::optional(db.error());
        if (db) {
            // The whole list goes into one write. The first item that fails ends the loop, and its
            // error reaches the completion.
            error = failureOf(db.value()->write([&](Database& d) -> Database::Outcome {
                // The upsert keeps the existing row and fires the update trigger, which takes the
                // old words out of the index. INSERT OR REPLACE would remove the old row without
                // running the delete trigger, unless recursive triggers are on.
                auto insert = d.statement(
                    "INSERT INTO items(uniqueIdentifier, domainIdentifier, contentType, title, "
                    "contentDescription, "
                    "keywords) VALUES (?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT(uniqueIdentifier) DO UPDATE SET "
                    "domainIdentifier = excluded.domainIdentifier, contentType = excluded.contentType, "
                    "title = excluded.title, contentDescription = excluded.contentDescription, "
                    "keywords = excluded.keywords");
                if (!insert) return Database::Outcome::failure(insert.error());
                for (const auto& item : items) {
                    const auto& a = item.attributeSet;
                    // The statement is prepared once and used for each item; SQLite refuses new
                    // bindings on a statement that has run until it is reset.
                    insert.value()
                        .reset()
                        .bindText(1, item.uniqueIdentifier)
                        .bindText(2, item.domainIdentifier)
                        .bindText(3, a.contentType)
                        .bindText(4, a.title)
                        .bindText(5, a.contentDescription)
                        .bindText(6, joinKeywords(a.keywords));
                    if (auto run = insert.value().run(); !run) return run;
                }
                return Database::Outcome::success({});
            }));
        }
        // The completion may be left empty, and it is called on success and on failure alike, also
        // when the database could not be opened.
        if (completion) completion(error);
    });
}

void FTSSearchIndex::run(std::string sql, std::optional<std::string> bound, Completion completion) {
    queue_.async([this, sql = std::move(sql), bound = std::move(bound), completion = std::move(completion)] {
        auto db = database();
        std::optional<SearchIndexError> error = db ? std::nullopt : std::optional(db.error());
        if (db) {
            error = failureOf(db.value()->write([&](Database& d) -> Database::Outcome {
                auto statement = d.statement(sql);
                if (!statement) return Database::Outcome::failure(statement.error());
                // Without a bound value the statement must have no parameter, as in the deletion
                // of all items.
                if (bound) statement.value().bindText(1, *bound);
                return statement.value().run();
            }));
        }
        if (completion) completion(error);
    });
}

// One parameter carries any number of identifiers: "a" and "b" are sent as ["a","b"], which
// json_each turns into two rows, and an empty list deletes nothing. The replace handler makes dump
// put a substitute character for invalid UTF-8, where it would otherwise throw.
void FTSSearchIndex::deleteSearchableItems(std::vector<std::string> identifiers, Completion completion) {
    // The identifiers travel as one JSON list.
    run("DELETE FROM items WHERE uniqueIdentifier IN (SELECT value FROM json_each(?1))",
        nlohmann::json(identifiers).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
        std::move(completion));
}

void FTSSearchIndex::deleteAllSearchableItems(Completion completion) {
    // As the table has a delete trigger, SQLite removes the rows one by one, and each also leaves
    // the full-text index.
    run("DELETE FROM items", std::nullopt, std::move(completion));
}

// Unlike the completions of the changes, a search completion is called without a check, so it must
// not be empty.
void FTSSearchIndex::searchableItems(std::string text, SearchCompletion completion) {
    using R = foundation::Result<std::vector<SearchableItem>, SearchIndexError>;
    queue_.async([this, text = std::move(text), completion = std::move(completion)] {
        auto db = database();
        if (!db) return completion(R::failure(db.error()));
        const std::string expression = matchExpression(text);
        // Empty or blank text succeeds with no entries and never reaches the database.
        if (expression.empty()) return completion(R::success({}));
        // FTS5 gives better matches a lower rank, so ascending order puts the best first. The join
        // by rowid fetches the columns that the index does not hold, such as the identifier.
        completion(
            queryItems(*db.value(),
                       "SELECT items.uniqueIdentifier, items.domainIdentifier, items.contentType, "
                       "items.title, items.contentDescription, items.keywords FROM items_text JOIN items "
                       "ON items.rowid = items_text.rowid WHERE items_text MATCH ?1 "
                       "ORDER BY items_text.rank",
                       expression));
    });
}

void FTSSearchIndex::searchableItems(std::vector<std::string> identifiers, SearchCompletion completion) {
    using R = foundation::Result<std::vector<SearchableItem>, SearchIndexError>;
    queue_.async([this, identifiers = std::move(identifiers), completion = std::move(completion)] {
        auto db = database();
        if (!db) return completion(R::failure(db.error()));
        // The identifiers travel as one JSON list, in their order.
        nlohmann::json list = identifiers;
        // The key is the position in the JSON list, so sorting by it restores the order asked. For
        // b, x, a with x unknown, the join drops key 1 and gives b, then a; an identifier asked
        // twice gives its entry twice.
        completion(
            queryItems(*db.value(),
                       "SELECT items.uniqueIdentifier, items.domainIdentifier, items.contentType, "
                       "items.title, items.contentDescription, items.keywords FROM json_each(?1) AS asked "
                       "JOIN items ON items.uniqueIdentifier = asked.value ORDER BY asked.key",
                       list.dump()));
    });
}

} // namespace search_index
