#pragma once
// The rate-graph widget's configuration: from and to currencies, decimal places and chart period,
// kept in the intent's parameter storage under those names. Configured only with both currencies.
#include <memory>
#include <optional>
#include <string>

#include "app/widget-shared/INChartDays.hpp"
#include "app/widget-shared/INCurrency.hpp"
#include "app/widget-shared/INDecimalPlaces.hpp"
#include "platform/intents/INIntent.hpp"

class GraphWidgetConfigIntent : public intents::INIntent {
  public:
    std::string className() const override { return "GraphWidgetConfigIntent"; }

    std::shared_ptr<INCurrency> fromCurrency() const { return object<INCurrency>("fromCurrency"); }
    void setFromCurrency(std::shared_ptr<INCurrency> c);
    std::shared_ptr<INCurrency> toCurrency() const { return object<INCurrency>("toCurrency"); }
    void setToCurrency(std::shared_ptr<INCurrency> c);
    // The stored integer (0 when never set); out-of-range values are the readers' to judge.
    long long decimalPlacesRaw() const { return integer("decimalPlaces"); }
    std::optional<INDecimalPlaces> decimalPlaces() const {
        return INDecimalPlacesFromRaw(decimalPlacesRaw());
    }
    void setDecimalPlaces(long long raw) { setParameter("decimalPlaces", static_cast<std::int64_t>(raw)); }
    long long chartDaysRaw() const { return integer("chartDays"); }
    std::optional<INChartDays> chartDays() const { return INChartDaysFromRaw(chartDaysRaw()); }
    void setChartDays(long long raw) { setParameter("chartDays", static_cast<std::int64_t>(raw)); }

    // Both currencies present.
    bool isConfigured() const { return fromCurrency() && toCurrency(); }
};
