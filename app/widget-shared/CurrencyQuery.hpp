#pragma once
// How the focus settings find currency entities: by identifiers, by a search text, and as
// suggestions from the user's favourite currencies; all from the currency catalog.
#include <string>
#include <vector>

#include "app/widget-shared/CurrencyEntity.hpp"

class KTCurrencyManager;

class CurrencyQuery {
  public:
    // The catalog's shared instance unless another is given (tests).
    explicit CurrencyQuery(const KTCurrencyManager* catalog = nullptr) : catalog_(catalog) {}

    // One entity per identifier matching a catalog code exactly, in the identifiers' order,
    // repetitions kept.
    std::vector<CurrencyEntity> entities(const std::vector<std::string>& identifiers) const;
    // Catalog currencies whose name or code contains the text, ignoring case, in catalog order.
    std::vector<CurrencyEntity> entitiesMatching(const std::string& text) const;
    // Catalog currencies among the favourites of the app-group suite (a stored empty list: the
    // locale's currency; absent or not a list: the default favourites), in catalog order.
    std::vector<CurrencyEntity> suggestedEntities() const;

  private:
    const KTCurrencyManager& catalog() const;
    const KTCurrencyManager* catalog_;
};
