#pragma once
// The rate-graph widget's configuration answers: the default from and to currencies by the
// device's locale, and the currency options (the favourites in one section, or the catalog
// currencies matching a search). The intent is not consulted; every completion runs before return.
#include <memory>
#include <optional>
#include <string>

#include "app/widget-shared/GraphWidgetConfigIntentHandling.hpp"
#include "packages/rates/KTCurrency.hpp"

class GraphWidgetIntentHandler : public GraphWidgetConfigIntentHandling {
  public:
    bool respondsTo(Op op) const override { return answeredBy<GraphWidgetIntentHandler>().contains(op); }

    void provideFromCurrencyOptionsCollectionForGraphWidgetConfig(const GraphWidgetConfigIntent& intent,
                                                                  std::optional<std::string> searchTerm,
                                                                  CollectionCompletion completion) override;
    void provideToCurrencyOptionsCollectionForGraphWidgetConfig(const GraphWidgetConfigIntent& intent,
                                                                std::optional<std::string> searchTerm,
                                                                CollectionCompletion completion) override;
    // Locale currency USD: EUR; anything else, or none: USD.
    std::shared_ptr<INCurrency>
    defaultFromCurrencyForGraphWidgetConfig(const GraphWidgetConfigIntent&) override;
    // The locale currency when the catalog has it, else EUR (USD when that currency is EUR).
    std::shared_ptr<INCurrency>
    defaultToCurrencyForGraphWidgetConfig(const GraphWidgetConfigIntent&) override;

    // The offered form of a catalog currency: its capitalised name as identifier and subtitle,
    // its code as display string, no image.
    static std::shared_ptr<INCurrency> offeredCurrency(const KTCurrency& currency);
    static intents::INObjectCollection<INCurrency>
    currencyOptions(const std::optional<std::string>& searchTerm);
};
