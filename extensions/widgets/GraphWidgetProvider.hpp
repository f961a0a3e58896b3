#pragma once
// The rate-graph widget's timeline provider: a sample placeholder, a snapshot and a one-entry
// timeline of the configured pair's chart series (the shared rate service, cache prefix "app"),
// the latest rate appended from a newly made rate service, and the next reload by the user's
// update frequency (never sooner than five minutes from now).
//
// Completions run on the thread the rate service answers on (the caller's for a cached series,
// the URL session's worker after a download), exactly once.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/preferences/UpdateFrequency.hpp"
#include "app/widget-shared/GraphWidgetConfigIntent.hpp"
#include "extensions/widgets/GraphWidgetEntry.hpp"
#include "extensions/widgets/WidgetTimeline.hpp"
#include "platform/foundation/Date.hpp"

class KTForex;

class GraphWidgetProvider {
  public:
    // The rate services the provider uses: the one that serves chart series (the catalog's shared
    // service) and a maker of a new one for the latest rates (it loads the cached latest rates).
    struct Services {
        std::function<std::shared_ptr<KTForex>()> chartService;
        std::function<std::shared_ptr<KTForex>()> makeLatestService;
        static Services system();
    };
    using EntryCompletion = std::function<void(GraphWidgetEntry)>;
    using TimelineCompletion = std::function<void(WidgetTimeline<GraphWidgetEntry>)>;

    explicit GraphWidgetProvider(Services services = Services::system());

    // USD to EUR, decimal places and chart period 0.
    static std::shared_ptr<GraphWidgetConfigIntent> placeholderIntent();

    GraphWidgetEntry placeholder() const;
    void getSnapshot(std::shared_ptr<const GraphWidgetConfigIntent> intent, EntryCompletion completion) const;
    void getTimeline(std::shared_ptr<const GraphWidgetConfigIntent> intent,
                     TimelineCompletion completion) const;

    // The chart period the rate service is asked for: days, or months when given.
    struct ChartPeriod {
        int days = 0;
        std::optional<int> months;
        bool operator==(const ChartPeriod&) const = default;
    };
    // 1 seven days, 2 one month, 4 six months, 5 twelve months; 0, 3 and anything else three months.
    static ChartPeriod chartPeriod(long long chartDays);
    static int refreshMinutes(UpdateFrequency frequency);
    // The entry date plus the frequency's minutes, but never sooner than five minutes after `now`
    // (an entry dated at an old download must not reload in a loop).
    static foundation::Date nextReload(foundation::Date entryDate, UpdateFrequency frequency,
                                       foundation::Date now);
    static constexpr double kMinimumReloadSeconds = 5 * 60;
    static constexpr double kFailureReloadSeconds = 30 * 60;

  private:
    Services services_;
};
