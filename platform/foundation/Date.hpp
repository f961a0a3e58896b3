#pragma once
// Instants as seconds since 2001-01-01 00:00:00 UTC, and the clock they are read from.
#include <compare>
#include <memory>

#include "platform/foundation/Shared.hpp"

namespace foundation {

struct Date {
    // Seconds between 1970-01-01 and 2001-01-01.
    static constexpr double kReferenceToUnix = 978307200.0;

    double timeIntervalSinceReferenceDate = 0;

    static Date now();
    static Date fromUnix(double seconds) { return Date{seconds - kReferenceToUnix}; }
    double timeIntervalSince1970() const { return timeIntervalSinceReferenceDate + kReferenceToUnix; }
    double timeIntervalSince(Date other) const {
        return timeIntervalSinceReferenceDate - other.timeIntervalSinceReferenceDate;
    }
    Date addingTimeInterval(double seconds) const { return Date{timeIntervalSinceReferenceDate + seconds}; }

    auto
    operator<=>(const Date&) const = default; // NOLINT(modernize-use-nullptr): tidy 14 misreads `= default`
};

// The process clock is `Shared<Clock>`: the system clock unless a test overrides it.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual Date now() const = 0;
    static std::shared_ptr<Clock> makeShared();
};

class SystemClock final : public Clock {
  public:
    Date now() const override;
};

// A clock that moves only when told; tests drive time with it.
class VirtualClock final : public Clock {
  public:
    explicit VirtualClock(Date start = Date{788918400.0}); // 2026-01-01 00:00:00 UTC
    Date now() const override;
    void set(Date date);
    void advance(double seconds);

  private:
    std::shared_ptr<struct VirtualClockState> state_;
};

// The process clock (the system clock unless a test installs another).
inline std::shared_ptr<Clock> currentClock() {
    return Shared<Clock>::get();
}

} // namespace foundation
