/*
 * Wraps the general enum resolutions for chart periods. The base class works on integers, so each
 * factory passes the period's raw value.
 */
#pragma once
// The resolution of a rate-graph widget's chart period.
#include <memory>

#include "app/widget-shared/INChartDays.hpp"
#include "platform/intents/INEnumResolutionResult.hpp"

class INChartDaysResolutionResult : public intents::INEnumResolutionResult {
  public:
    using INEnumResolutionResult::INEnumResolutionResult;

    // For threeMonths the value handed on is 3, so renumbering the enum would change what the
    // resolution carries.
    static std::shared_ptr<INChartDaysResolutionResult> successWithResolvedINChartDays(INChartDays days) {
        return as<INChartDaysResolutionResult>(successWithResolvedValue(static_cast<std::int64_t>(days)));
    }
    static std::shared_ptr<INChartDaysResolutionResult>
    confirmationRequiredWithINChartDaysToConfirm(INChartDays days) {
        return as<INChartDaysResolutionResult>(
            confirmationRequiredWithValueToConfirm(static_cast<std::int64_t>(days)));
    }
};
