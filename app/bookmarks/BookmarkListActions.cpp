/*
 * Turns each list action into one store write or one notification, and reports with a bool whether
 * it went through. Actions on a single record look it up again through live, since it may have
 * gone while an editor was open. updateItem takes its fields by position: title, input currency,
 * output currency, value, private flag; nullopt fills the place of a field that is not being
 * changed.
 */
#include "app/bookmarks/BookmarkListActions.hpp"

#include "app/bookmarks/BookmarkValueText.hpp"
#include "platform/foundation/NotificationCenter.hpp"

using foundation::PropertyValue;

// Removal only marks a record, so one that is found can still be gone; the mark counts the same as
// not found.
std::optional<QuondelTapeItem> BookmarkListActions::live(const std::string& uuid) const {
    auto found = store_.fetchItems({uuid});
    if (found.empty() || found.front().isDeleted) return std::nullopt;
    return found.front();
}

bool BookmarkListActions::saveTitle(const std::string& uuid, const std::string& title) {
    return live(uuid) && store_.updateItem(uuid, title).isSuccess();
}

// The text is parsed first, so text that is no value costs no lookup.
bool BookmarkListActions::saveValue(const std::string& uuid, const std::string& text) {
    auto value = BookmarkValueText::value(text);
    return value && live(uuid) &&
           store_.updateItem(uuid, std::nullopt, std::nullopt, std::nullopt, *value).isSuccess();
}

// With `none` refused at the start, a mode other than inputCurrency means the output side.
bool BookmarkListActions::changeCurrency(const std::string& uuid, EditMode mode, const std::string& code) {
    if (mode == EditMode::none || code.empty() || !live(uuid)) return false;
    if (mode == EditMode::inputCurrency) return store_.updateItem(uuid, std::nullopt, code).isSuccess();
    return store_.updateItem(uuid, std::nullopt, std::nullopt, code).isSuccess();
}

bool BookmarkListActions::setPrivate(const std::string& uuid, bool isPrivate) {
    return live(uuid) &&
           store_.updateItem(uuid, std::nullopt, std::nullopt, std::nullopt, std::nullopt, isPrivate)
               .isSuccess();
}

bool BookmarkListActions::deleteItem(const std::string& uuid) {
    return live(uuid) && store_.softDeleteItems({uuid}).isSuccess();
}

// An empty selection means everything, so a caller must not pass one by accident. A selection goes
// to the store as it is, and hidePrivate plays no part in it.
bool BookmarkListActions::removeItems(const std::vector<std::string>& selectedUUIDs, bool hidePrivate) {
    if (!selectedUUIDs.empty()) return store_.softDeleteItems(selectedUUIDs).isSuccess();
    return (hidePrivate ? store_.softDeleteNonPrivateItems() : store_.softDeleteAll()).isSuccess();
}

// The notification carries the record as the store has it now, not as the list last showed it.
bool BookmarkListActions::useConversion(const std::string& uuid) {
    auto item = live(uuid);
    if (!item) return false;
    foundation::PropertyDictionary info{{"uuid", PropertyValue(item->uuid)},
                                        {"inputCurrencyCode", PropertyValue(item->inputCurrency)},
                                        {"outputCurrencyCode", PropertyValue(item->outputCurrency)},
                                        {"inputNumber", PropertyValue(item->inputValue)},
                                        {"title", PropertyValue(item->title)}};
    foundation::NotificationCenter::defaultCenter().post(
        foundation::Notification{useConversionNotification, nullptr, std::move(info)});
    return true;
}
