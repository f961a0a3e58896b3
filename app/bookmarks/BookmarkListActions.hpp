#pragma once
// What the list's actions write, each on the record's uuid captured when the action was built:
// when that record is gone (removed remotely, or marked removed) nothing is written. Removal only
// marks records; "Remove All" keeps private records while they are hidden.
#include <optional>
#include <string>
#include <vector>

#include "app/bookmarks/QuondelDBManager.hpp"

class BookmarkListActions {
  public:
    enum class EditMode { inputCurrency, outputCurrency, none };
    static constexpr const char* useConversionNotification = "useConversionNotification";

    explicit BookmarkListActions(QuondelDBManager& store) : store_(store) {}

    // False when nothing was written.
    bool saveTitle(const std::string& uuid, const std::string& title);
    // The value editor's text; false (nothing written) when it is not a value or the record is gone.
    bool saveValue(const std::string& uuid, const std::string& text);
    bool changeCurrency(const std::string& uuid, EditMode mode, const std::string& code);
    bool setPrivate(const std::string& uuid, bool isPrivate);
    bool deleteItem(const std::string& uuid);
    // The selection, or every record (private ones kept while hidden) when nothing is selected.
    bool removeItems(const std::vector<std::string>& selectedUUIDs, bool hidePrivate);
    // Posts "useConversionNotification" with the record's uuid, currencies, value and title.
    bool useConversion(const std::string& uuid);

  private:
    // The live record of `uuid`, if any.
    std::optional<QuondelTapeItem> live(const std::string& uuid) const;

    QuondelDBManager& store_;
};
