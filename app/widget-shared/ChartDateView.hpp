#pragma once
// The date caption of the current rate: the word for today or yesterday in the user's language,
// else the time elapsed since the date.
#include <optional>
#include <string>
#include <string_view>

#include "platform/declarative/AnyView.hpp"
#include "platform/foundation/Date.hpp"

struct ChartDateView {
    foundation::Date date;

    // "Today" or "Yesterday" (capitalised in the current locale) when the date falls on today or
    // yesterday of the current calendar in `timeZone` (the current one when empty), else none.
    static std::optional<std::string> dayTitle(foundation::Date date,
                                               foundation::Date now = foundation::Date::now(),
                                               std::string_view timeZone = {});
    // The elapsed time from `date` to `now` ("2 days ago").
    static std::string relativeText(foundation::Date date, foundation::Date now = foundation::Date::now());

    declarative::AnyView body(const declarative::Environment& environment) const;
};
