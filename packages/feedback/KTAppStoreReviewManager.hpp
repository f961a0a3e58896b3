#pragma once
// Decides when to ask the store for its rating prompt: after enough review-worthy actions, and at
// most once per build of the app.
#include <optional>

#include "platform/foundation/Defaults.hpp"

namespace KTAppStoreReviewManager {

// Counts one action; with `inputReviewWorthyActionCount` absent the threshold is six actions.
// Uses the process's standard store.
void requestReviewIfAppropriate(std::optional<int> inputReviewWorthyActionCount = std::nullopt);
// The same over a given store.
void requestReviewIfAppropriate(std::optional<int> inputReviewWorthyActionCount,
                                foundation::Defaults& standard);

} // namespace KTAppStoreReviewManager
