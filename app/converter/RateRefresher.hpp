#pragma once
// When the converter downloads the latest rates again: at every check (each activation of the app,
// each firing of the timer, each new choice of frequency) the rate service learns the freshness
// interval, a repeating timer of that interval is started afresh, and rates older than the interval
// are downloaded. A successful download recalculates and asks the widgets to reload.
//
// Main thread: checks, the timer and the callbacks. The download completes on the rate service's
// worker and is handed to the main run loop.
#include <functional>
#include <memory>
#include <optional>

#include "app/preferences/UpdateFrequency.hpp"
#include "platform/foundation/RunLoop.hpp"

class KTForex;

class RateRefresher : public std::enable_shared_from_this<RateRefresher> {
  public:
    struct Callbacks {
        // The shown conversion should be computed again with the rates held now.
        std::function<void()> recalculate;
        // A download succeeded (after the recalculation).
        std::function<void()> reloadAllTimelines;
        // The frequency to apply (default: the updateFrequencySelected setting).
        std::function<UpdateFrequency()> frequency;
    };

    static std::shared_ptr<RateRefresher> make(std::shared_ptr<KTForex> forex, Callbacks callbacks);
    RateRefresher(std::shared_ptr<KTForex> forex, Callbacks callbacks);
    ~RateRefresher();
    RateRefresher(const RateRefresher&) = delete;
    RateRefresher& operator=(const RateRefresher&) = delete;

    // 5, 15, 60, 120, 1440 and, for manually, 525600 (a year).
    static double minutes(UpdateFrequency frequency);

    void checkExchangeData();

    // Minutes of the last check (the setting's value before the first check).
    double updateFrequency() const { return updateFrequency_; }
    bool hasTimer() const;
    // Seconds between the timer's firings; none without a timer.
    std::optional<double> timerInterval() const;
    // Checks run so far, and the downloads they started (not those the rate service starts on its
    // own when it learns a shorter interval).
    int checkCount() const { return checkCount_; }
    int downloadsStarted() const { return downloadsStarted_; }

  private:
    void applyUpdateFrequency(UpdateFrequency frequency);
    void startUpdateTimer();
    void stopUpdateTimer();
    void exchangeDataDownloaded(bool success);

    std::shared_ptr<KTForex> forex_;
    Callbacks callbacks_;
    double updateFrequency_ = 0;
    std::optional<foundation::TimerId> timer_;
    double timerInterval_ = 0;
    int checkCount_ = 0;
    int downloadsStarted_ = 0;
};
