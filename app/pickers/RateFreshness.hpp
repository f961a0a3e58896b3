#pragma once
// Whether the latest rates are recent enough for the user's update interval, and the forced
// download when they are not (the board and the denomination table check this themselves).
#include <functional>
#include <memory>

#include "app/preferences/UpdateFrequency.hpp"
#include "platform/foundation/Date.hpp"

class KTForex;

// 300, 900, 3600, 7200, 86400 or 31536000 seconds.
double freshnessInterval(UpdateFrequency frequency);

// True when `forex` has latest rates with a download date later than now minus the interval.
bool hasFreshRates(const KTForex& forex, UpdateFrequency frequency,
                   foundation::Date now = foundation::Date::now());

// With fresh rates calls `refresh` at once; otherwise forces a download and calls `refresh` on the
// main run loop after a success (nothing after a failure). `refresh` is dropped when the owner
// that `alive` watches is gone.
void checkExchangeData(const std::shared_ptr<KTForex>& forex, UpdateFrequency frequency,
                       std::weak_ptr<void> alive, std::function<void()> refresh);
