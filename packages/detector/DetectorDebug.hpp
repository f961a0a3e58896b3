#pragma once
// The detector's progress lines: printed to the console only when the caller asks for them and
// the build is a debug build, since they carry the texts of pages and messages.
#include <string>
#include <utility>
#include <vector>

#include <unicode/unistr.h>

#include "packages/detector/DetectedCurrencyObject.hpp"
#include "platform/foundation/Console.hpp"

namespace detector_debug {

#ifdef NDEBUG
inline constexpr bool kAvailable = false;
#else
inline constexpr bool kAvailable = true;
#endif

// `line` is only composed when the line is printed.
template <class Line> void print(bool debugMode, Line&& line) {
    if (kAvailable && debugMode) foundation::console::print(std::forward<Line>(line)());
}

// Lists as the progress lines show them: ["a", "b"], and records by their descriptions.
std::string printed(const std::vector<std::string>& texts);
std::string printed(const std::vector<icu::UnicodeString>& texts);
std::string printed(const std::vector<DetectedCurrencyObject>& records);

} // namespace detector_debug
