#pragma once
// The demonstration records of screenshot mode: seven saved conversions, four of them in the last
// 100 seconds and three on the day before around noon, converted to the local currency.
#include <string>
#include <string_view>
#include <vector>

#include "app/bookmarks/QuondelTapeItem.hpp"

// `localCurrency` is the current locale's currency ("USD" when it has none); the day before is
// taken in `timeZoneIdentifier`. Titles come from the string table, capitalised word by word for
// the current locale. With "CNY" as the local currency the Bitcoin record is left out.
std::vector<QuondelTapeItem> makeDemoTapeItems(std::string_view localCurrency,
                                               const std::string& timeZoneIdentifier);
