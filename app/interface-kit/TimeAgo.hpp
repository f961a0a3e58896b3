#pragma once
// The relative-time text under the converter's pull-to-refresh and on the rate screens.
#include <string>

#include "platform/foundation/Date.hpp"

// "Just now" (from the string table) for a date later than 60 seconds before now, future dates
// included; otherwise the largest calendar unit between now and the date in the current locale's
// full words ("1 minute ago", "3 days ago").
std::string timeAgoSinceNow(foundation::Date date);
