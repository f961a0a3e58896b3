#pragma once
// How saved conversions lie in the store's SQLite file: one table named after the record, one
// column per property (dates as seconds since 2001-01-01, flags as 0 or 1), `uuid` the primary
// key, the table's own row order the order of insertion, and an index for the newest live record.
// Every connection to the file (the store's, a synchronisation engine's) opens it with `schema()`.
#include <string_view>
#include <vector>

#include "app/bookmarks/QuondelTapeItem.hpp"
#include "platform/database/Database.hpp"
#include "platform/database/RowValues.hpp"
#include "platform/database/Statement.hpp"

class QuondelTapeItemTable {
  public:
    static const database::Database::Schema& schema();

    // Queries for `Database::eachRow`, whose rows `appendTo` turns into records.
    static const std::string_view selectLive;          // not deleted, in insertion order
    static const std::string_view selectLiveLastFirst; // not deleted, the last inserted first
    // Queries whose rows `read` turns into records.
    static const std::string_view selectNewest; // the newest live record; equal dates: the first inserted
    static const std::string_view selectByIds;  // ?1: a JSON list of uuids; in insertion order
    static const std::string_view selectById;   // ?1: a uuid
    static const std::string_view selectAll;    // marked ones included, in insertion order

    // Writes whose parameters `bind` fills.
    static const std::string_view insert; // fails when the uuid is stored already
    static const std::string_view upsert; // the stored record of the uuid takes every property

    static const std::string_view softDeleteByIds; // ?1: a JSON list of uuids
    static const std::string_view softDeleteNonPrivate;
    static const std::string_view softDeleteAll;
    static const std::string_view deleteAll;
    static const std::string_view deleteById;       // ?1: a uuid
    static const std::string_view purgeMarkedByIds; // ?1: a JSON list of uuids; only marked records

    // Binds the 14 properties to parameters 1 to 14, in property order.
    static void bind(database::Statement& statement, const QuondelTapeItem& item);
    // The record of the current row; a value of the wrong kind reads as the property's default.
    static QuondelTapeItem read(const database::Statement& row);
    // The same record made in place at the end of `items`, from a statement's row or the values
    // `Database::eachRow` hands out.
    static QuondelTapeItem& appendTo(std::vector<QuondelTapeItem>& items, const database::Statement& row);
    static QuondelTapeItem& appendTo(std::vector<QuondelTapeItem>& items, const database::RowValues& row);
    // The same with its `created_date` already read (with `createdDate`).
    static QuondelTapeItem& appendTo(std::vector<QuondelTapeItem>& items, const database::RowValues& row,
                                     foundation::Date created);
    // The row's `created_date` alone.
    static foundation::Date createdDate(const database::RowValues& row);
};
