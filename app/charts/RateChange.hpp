#pragma once
// The rate-change row of the line chart cards: an up arrow (0 or more) or a down arrow (negative)
// and the whole percent figure.
#include <optional>

#include "platform/declarative/AnyView.hpp"

declarative::AnyView rateChangeRow(std::optional<int> rateValue);
