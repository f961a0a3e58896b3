#pragma once
// One point of a rate series.
#include "platform/foundation/Date.hpp"

struct KTChartValues {
    foundation::Date date;
    double value = 0;

    bool operator==(const KTChartValues&) const = default;
};
