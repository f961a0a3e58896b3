/*
 * Decides at each check whether the held rates are still fresh enough or have to be downloaded. A
 * check reads the frequency, passes it to the rate service, restarts the timer and then compares
 * the age of the rates with the interval. The timer runs the same check again, and a finished
 * download returns through the main run loop. Pending callbacks hold weak pointers, so the object
 * must be owned by a shared_ptr.
 */
#include "app/converter/RateRefresher.hpp"

#include "app/preferences/UserDefaultsManager.hpp"
#include "packages/rates/KTForex.hpp"
#include "platform/foundation/Date.hpp"

std::shared_ptr<RateRefresher> RateRefresher::make(std::shared_ptr<KTForex> forex, Callbacks callbacks) {
    return std::make_shared<RateRefresher>(std::move(forex), std::move(callbacks));
}

RateRefresher::RateRefresher(std::shared_ptr<KTForex> forex, Callbacks callbacks)
    : forex_(std::move(forex)), callbacks_(std::move(callbacks)) {
    // After this the frequency callback can be called without a test, unlike the other two, which
    // may stay empty.
    if (!callbacks_.frequency)
        callbacks_.frequency = [] { return UserDefaultsManager::updateFrequencySelected(); };
    updateFrequency_ = minutes(callbacks_.frequency());
}

RateRefresher::~RateRefresher() {
    stopUpdateTimer();
}

double RateRefresher::minutes(UpdateFrequency frequency) {
    // The leading :: picks the free function; without it this would call itself.
    return ::minutes(frequency);
}

bool RateRefresher::hasTimer() const {
    return timer_ && foundation::RunLoop::main().isScheduled(*timer_);
}

std::optional<double> RateRefresher::timerInterval() const {
    // timerInterval_ keeps its last value after the timer stops, so it counts just while a timer
    // runs.
    if (!hasTimer()) return std::nullopt;
    return timerInterval_;
}

void RateRefresher::checkExchangeData() {
    ++checkCount_;
    const UpdateFrequency frequency = callbacks_.frequency();
    // Must be stored before applyUpdateFrequency, which takes the service's interval and the
    // timer's from this field.
    updateFrequency_ = minutes(frequency);
    applyUpdateFrequency(frequency);

    std::optional<foundation::Date> downloadedOn;
    if (auto data = forex_->latestExchangeData()) downloadedOn = data->downloadedOn;
    const foundation::Date limit = foundation::Date::now().addingTimeInterval(-updateFrequency_ * 60);
    // At 15 minutes the limit lies 900 seconds back: rates from 10 minutes ago are kept, while
    // rates exactly at the limit, or none at all, lead to a download.
    if (downloadedOn && downloadedOn->timeIntervalSinceReferenceDate > limit.timeIntervalSinceReferenceDate) {
        if (callbacks_.recalculate) callbacks_.recalculate();
        return;
    }
    ++downloadsStarted_;
    std::weak_ptr<RateRefresher> weak = weak_from_this();
    forex_->forceDownloadLatestExchangeData([weak](const KTForex::LatestResult& result) {
        // The result is reduced to a flag on the worker, and the members are touched again on the
        // main loop.
        const bool success = result.isSuccess();
        foundation::dispatchMain([weak, success] {
            if (auto self = weak.lock()) self->exchangeDataDownloaded(success);
        });
    });
}

void RateRefresher::applyUpdateFrequency(UpdateFrequency frequency) {
    forex_->setUpdateFrequencyValue(updateFrequency_);
    // A timer left running at the old interval would keep downloading after the user chose to
    // refresh by hand only.
    if (frequency == UpdateFrequency::manually)
        stopUpdateTimer();
    else
        startUpdateTimer();
}

void RateRefresher::startUpdateTimer() {
    stopUpdateTimer();
    std::weak_ptr<RateRefresher> weak = weak_from_this();
    timerInterval_ = updateFrequency_ * 60;
    timer_ = foundation::RunLoop::main().scheduleRepeating(timerInterval_, [weak] {
        if (auto self = weak.lock()) self->checkExchangeData();
    });
}

void RateRefresher::stopUpdateTimer() {
    if (timer_) foundation::RunLoop::main().cancel(*timer_);
    timer_.reset();
}

void RateRefresher::exchangeDataDownloaded(bool success) {
    if (!success) return;
    if (callbacks_.recalculate) callbacks_.recalculate();
    if (callbacks_.reloadAllTimelines) callbacks_.reloadAllTimelines();
}
