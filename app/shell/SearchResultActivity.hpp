#pragma once
// A result of the desktop's search, an entry of the search index ("<input currency>?<uuid>"), as
// the activity that continues it: the converter's activity with the saved conversion's currencies
// and amount, which the application continues as it continues a handed-off conversion. None for
// an identifier of no live saved conversion, and for a private one (it stays behind the lock).
#include <optional>
#include <string_view>

#include "platform/ui/UserActivity.hpp"

class QuondelDBManager;

struct SearchResultActivity {
    static std::optional<ui::UserActivity> make(std::string_view identifier, const QuondelDBManager& store);
};
