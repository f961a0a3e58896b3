/*
 * Passes the enumeration through the base class's integer-valued resolution factories and hands
 * the result back under this class's own type.
 */
#pragma once
// The resolution of a rate-graph widget's decimal places.
#include <memory>

#include "app/widget-shared/INDecimalPlaces.hpp"
#include "platform/intents/INEnumResolutionResult.hpp"

class INDecimalPlacesResolutionResult : public intents::INEnumResolutionResult {
  public:
    using INEnumResolutionResult::INEnumResolutionResult;

    static std::shared_ptr<INDecimalPlacesResolutionResult>
    successWithResolvedINDecimalPlaces(INDecimalPlaces places) {
        // The base factory takes a 64-bit integer, so the case travels as its raw value: twoPlaces
        // goes in as 4.
        return as<INDecimalPlacesResolutionResult>(
            successWithResolvedValue(static_cast<std::int64_t>(places)));
    }
    static std::shared_ptr<INDecimalPlacesResolutionResult>
    confirmationRequiredWithINDecimalPlacesToConfirm(INDecimalPlaces places) {
        return as<INDecimalPlacesResolutionResult>(
            confirmationRequiredWithValueToConfirm(static_cast<std::int64_t>(places)));
    }
};
