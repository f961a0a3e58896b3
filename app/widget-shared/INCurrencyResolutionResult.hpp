/*
 * Gives currency parameters typed resolutions: each factory takes INCurrency objects, lets the
 * base class build the matching general result, and converts that to this class with as().
 */
#pragma once
// The resolution of a currency parameter; only the typed forms are offered.
#include <memory>
#include <vector>

#include "app/widget-shared/INCurrency.hpp"
#include "platform/intents/INObjectResolutionResult.hpp"

class INCurrencyResolutionResult : public intents::INObjectResolutionResult {
  public:
    using INObjectResolutionResult::INObjectResolutionResult;

    static std::shared_ptr<INCurrencyResolutionResult>
    successWithResolvedINCurrency(std::shared_ptr<INCurrency> currency) {
        return as<INCurrencyResolutionResult>(successWithResolvedObject(std::move(currency)));
    }
    // The list goes through objectsOf() because a vector of derived pointers is a type unrelated
    // to a vector of base pointers, even though the single pointers convert. The order of the
    // choices is whatever the caller passed in.
    static std::shared_ptr<INCurrencyResolutionResult>
    disambiguationWithINCurrencysToDisambiguate(const std::vector<std::shared_ptr<INCurrency>>& currencies) {
        return as<INCurrencyResolutionResult>(disambiguationWithObjectsToDisambiguate(objectsOf(currencies)));
    }
    // The currency may be absent.
    static std::shared_ptr<INCurrencyResolutionResult>
    confirmationRequiredWithINCurrencyToConfirm(std::shared_ptr<INCurrency> currency) {
        return as<INCurrencyResolutionResult>(confirmationRequiredWithObjectToConfirm(std::move(currency)));
    }
};
