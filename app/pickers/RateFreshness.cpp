/*
 * Decides whether the rates at hand are young enough to show or must be downloaded first.
 * checkExchangeData asks hasFreshRates, which turns the update frequency into seconds through
 * freshnessInterval and compares that age limit with the download date. Either path that ends well
 * leads to the same `refresh` callback.
 */
#include "app/pickers/RateFreshness.hpp"

#include "packages/rates/KTForex.hpp"
#include "platform/foundation/RunLoop.hpp"

double freshnessInterval(UpdateFrequency frequency) {
    switch (frequency) {
    case UpdateFrequency::fiveMinutes:
        return 300;
    case UpdateFrequency::fifteenMinutes:
        return 900;
    case UpdateFrequency::oneHour:
        return 3600;
    case UpdateFrequency::twoHour:
        return 7200;
    case UpdateFrequency::everyDay:
        return 86400;
    // 31536000 seconds are 365 days, so manual updating still treats rates older than that as
    // stale.
    case UpdateFrequency::manually:
        return 31536000;
    }
    return 31536000;
}

bool hasFreshRates(const KTForex& forex, UpdateFrequency frequency, foundation::Date now) {
    const auto latest = forex.latestExchangeData();
    // Without rates or a download date the answer is false, which makes checkExchangeData
    // download.
    if (!latest || !latest->downloadedOn) return false;
    // The comparison is strict: at second 1000 with a 300 second interval, rates from 701 are
    // fresh and rates from 700 are not.
    return latest->downloadedOn->timeIntervalSinceReferenceDate >
           now.addingTimeInterval(-freshnessInterval(frequency)).timeIntervalSinceReferenceDate;
}

void checkExchangeData(const std::shared_ptr<KTForex>& forex, UpdateFrequency frequency,
                       std::weak_ptr<void> alive, std::function<void()> refresh) {
    if (!forex) return;
    if (hasFreshRates(*forex, frequency)) {
        refresh();
        return;
    }
    forex->forceDownloadLatestExchangeData(
        [alive = std::move(alive), refresh = std::move(refresh)](KTForex::LatestResult result) {
            if (!result.isSuccess()) return;
            // `alive` is tested inside the posted block, not when the result arrives, because the
            // owner can go away between the two.
            foundation::RunLoop::main().post([alive, refresh] {
                if (alive.lock()) refresh();
            });
        });
}
