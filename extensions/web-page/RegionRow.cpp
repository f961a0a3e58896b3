/*
 * Builds the rows of the region choice, each holding region code, display name, currency and
 * locale identifier, sorted by name below a fixed "Auto" row.
 */
#include "extensions/web-page/RegionRow.hpp"

#include <algorithm>
#include <set>

#include "platform/foundation/Locale.hpp"
#include "platform/foundation/StringFormat.hpp"
#include "platform/foundation/StringTable.hpp"

std::vector<RegionRow> regionList(const std::map<std::string, std::string>& preferredRegionData) {
    const foundation::Locale display = foundation::Locale::current();
    std::vector<RegionRow> rows;
    std::set<std::string> regions;
    for (const auto& [region, identifier] : preferredRegionData) {
        const foundation::Locale locale(identifier);
        const auto code = locale.regionCode();
        if (!code) continue;
        const auto name = display.localizedStringForRegionCode(*code);
        const auto currency = locale.currencyCode();
        // The insert comes last so that an entry lacking a name or currency does not claim its
        // region. Of several usable entries for one region, the first in map order stays.
        if (!name || !currency || !regions.insert(*code).second) continue;
        rows.push_back({*code, *name, *currency, identifier});
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const RegionRow& a, const RegionRow& b) { return a[1] < b[1]; });
    // Added after sorting, so it stays on top whatever its translated name.
    rows.insert(rows.begin(),
                RegionRow{"--", foundation::localizedCapitalized(foundation::T("Auto")), "", "--"});
    return rows;
}
