/*
 * Copies what the settings show out of a catalog currency, so an entity does not refer back to the
 * catalog, and turns it into a title, subtitle and optional image.
 */
#include "app/widget-shared/CurrencyEntity.hpp"

#include "platform/foundation/StringFormat.hpp"
#include "platform/foundation/StringTable.hpp"

CurrencyEntity CurrencyEntity::fromCurrency(const KTCurrency& currency) {
    CurrencyEntity e;
    e.id = currency.code;
    e.code = currency.code;
    e.name = foundation::localizedCapitalized(currency.name);
    if (auto flag = currency.FlagUIImage()) {
        // An empty encoding leaves flagImage unset, and displayRepresentation then gives no image.
        auto jpeg = flag->jpegData(1.0);
        if (!jpeg.empty()) e.flagImage = IntentFile{std::move(jpeg), currency.code + ".jpg"};
    }
    return e;
}

std::string CurrencyEntity::typeDisplayRepresentation() {
    return foundation::T("Currency");
}

CurrencyEntity::DisplayRepresentation CurrencyEntity::displayRepresentation() const {
    if (flagImage) return {code, name, flagImage->data};
    return {id, name, std::nullopt};
}
