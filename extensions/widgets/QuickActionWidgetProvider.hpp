#pragma once
// The quick-action widget's provider: entries of the moment with the configuration, a timeline
// of one entry that never asks to be reloaded, and a recommended configuration per action. Every
// operation completes before it returns.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/widget-shared/SelectQuickActionIntent.hpp"
#include "extensions/widgets/QuickActionWidgetEntry.hpp"
#include "extensions/widgets/WidgetTimeline.hpp"

struct QuickActionRecommendation {
    std::shared_ptr<SelectQuickActionIntent> intent;
    std::string description;
};

class QuickActionWidgetProvider {
  public:
    using EntryCompletion = std::function<void(QuickActionWidgetEntry)>;
    using TimelineCompletion = std::function<void(WidgetTimeline<QuickActionWidgetEntry>)>;

    // An action "morvo" / "------" without a type: the not-configured content.
    static std::shared_ptr<SelectQuickActionIntent> placeholderIntent();

    QuickActionWidgetEntry placeholder() const;
    void getSnapshot(std::shared_ptr<const SelectQuickActionIntent> intent,
                     const EntryCompletion& completion) const;
    void getTimeline(std::shared_ptr<const SelectQuickActionIntent> intent,
                     const TimelineCompletion& completion) const;
    // Every action but bookmark, in order. The pair's recommendation carries the converter's
    // current input and output currencies as its pair.
    std::vector<QuickActionRecommendation> recommendations() const;
};
