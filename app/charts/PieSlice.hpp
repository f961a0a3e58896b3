#pragma once
// One slice of a pie: its angles in degrees, its value and its share of the total.
#include <string>

struct PieSlice {
    std::string id;
    double startDeg = 0;
    double endDeg = 0;
    double value = 0;
    double normalizedValue = 0;
};
