#pragma once
// Numbers put into text with a printf-style specifier that comes from a caller or the string
// table ("%.2f"). The specifier is looked up in the string table first; what comes back is used
// only when it holds exactly one floating-point conversion (flags, width and precision allowed,
// "%%" anywhere), otherwise "%.1f" stands in, so no text can ask for another kind of argument.
#include <string>
#include <string_view>

namespace declarative {

inline constexpr const char* fallbackNumberSpecifier = "%.1f";

// True when `specifier` holds exactly one floating-point conversion and nothing else to fill.
bool isNumberSpecifier(std::string_view specifier);
// The value formatted with the looked-up specifier (or the fallback).
std::string formatNumber(std::string_view specifier, double value);

} // namespace declarative
