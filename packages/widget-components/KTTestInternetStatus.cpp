/*
 * Polls a network monitor and publishes whether its path is satisfied. Each reading hops from the
 * main loop's timer to a background queue and back to the main loop, where both flags are written.
 * Every hop holds the object weakly, so pending work does not prolong its life while it waits.
 */
#include "packages/widget-components/KTTestInternetStatus.hpp"

#include "platform/foundation/SerialQueue.hpp"

std::shared_ptr<KTTestInternetStatus>
KTTestInternetStatus::make(std::shared_ptr<network::PathMonitor> monitor, double interval) {
    std::shared_ptr<KTTestInternetStatus> status(new KTTestInternetStatus(std::move(monitor), interval));
    // Starting has to wait until a shared pointer owns the object: in the constructor
    // weak_from_this would still be empty and every reading would be dropped.
    status->start();
    return status;
}

KTTestInternetStatus::KTTestInternetStatus(std::shared_ptr<network::PathMonitor> monitor, double interval)
    : monitor_(std::move(monitor)), interval_(interval) {}

KTTestInternetStatus::~KTTestInternetStatus() {
    if (timer_) foundation::RunLoop::main().cancel(timer_);
}

void KTTestInternetStatus::start() {
    monitor_->start();
    // The first reading is requested now, as the timer first fires only after a full interval.
    read();
    std::weak_ptr<KTTestInternetStatus> weak = weak_from_this();
    timer_ = foundation::RunLoop::main().scheduleRepeating(interval_, [weak] {
        if (auto self = weak.lock()) self->read();
    });
}

void KTTestInternetStatus::read() {
    std::weak_ptr<KTTestInternetStatus> weak = weak_from_this();
    auto monitor = monitor_;
    foundation::SerialQueue::global().async([weak, monitor] {
        if (auto self = weak.lock()) self->pathUpdated(monitor->currentPath());
    });
}

void KTTestInternetStatus::pathUpdated(network::Path path) {
    bool satisfied = path.status == network::PathStatus::satisfied;
    std::weak_ptr<KTTestInternetStatus> weak = weak_from_this();
    foundation::RunLoop::main().post([weak, satisfied] {
        if (auto self = weak.lock()) {
            self->isConnected_ = satisfied;
            self->setConnected(satisfied);
        }
    });
}

void KTTestInternetStatus::setConnected(bool value) {
    // Observers run before the value is stored, so connected() still returns the old one inside a
    // callback; use the argument. Unchanged readings are announced too.
    willChange_.notify(value);
    connected_ = value;
}
