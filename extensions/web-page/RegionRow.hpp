#pragma once
// A region row: region code, the region's name in the display language, its currency code, and
// the locale identifier the row was made from. The "Auto" row ("--", "Auto", "", "--") stands for
// no region.
#include <array>
#include <map>
#include <string>
#include <vector>

using RegionRow = std::array<std::string, 4>;

inline constexpr std::size_t kRegionRowIdentifier = 3;

// The "Auto" row first, then one row per region of the preferred-region table (region code ->
// locale identifier), the first identifier of a region winning, sorted by region name.
std::vector<RegionRow> regionList(const std::map<std::string, std::string>& preferredRegionData);
