#pragma once
// A provider's answer: its entries in order and when it wants to be asked again.
#include <vector>

#include "platform/foundation/Date.hpp"

struct TimelineReloadPolicy {
    enum class Kind { atEnd, never, after };
    Kind kind = Kind::atEnd;
    foundation::Date date; // for after

    static TimelineReloadPolicy atEnd() { return {}; }
    static TimelineReloadPolicy never() { return {Kind::never, {}}; }
    static TimelineReloadPolicy after(foundation::Date date) { return {Kind::after, date}; }
};

template <class Entry> struct WidgetTimeline {
    std::vector<Entry> entries;
    TimelineReloadPolicy policy;
};
