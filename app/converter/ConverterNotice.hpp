#pragma once
// A short notice of the converter ("Copied", "Nothing to Undo"): fully visible for a second, then
// faded out.
#include <string>

struct ConverterNotice {
    static constexpr double visibleSeconds = 1.0;
    static constexpr double fadeSeconds = 0.15;

    std::string text;
    bool isError = false;

    bool operator==(const ConverterNotice&) const = default;
};
