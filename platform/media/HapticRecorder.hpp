#pragma once
// This machine has no haptic engine: the generators' events are recorded, the most recent in a
// ring ("impact:<style>", "impact-prepare:<style>", "notification:<type>", "selection", ...).
#include <memory>
#include <string>
#include <vector>

#include "platform/media/RecentEvents.hpp"

namespace media {

class HapticRecorder {
  public:
    static constexpr std::size_t kRecentCapacity = 64;

    explicit HapticRecorder(std::size_t capacity = kRecentCapacity) : events_(capacity) {}

    // The process's recorder, made on first use; tests install their own for a scope with
    // foundation::Shared<HapticRecorder>::Override.
    static HapticRecorder& shared();

    void record(std::string event) { events_.push(std::move(event)); }
    // The most recent events, oldest first.
    std::vector<std::string> events() const { return events_.events(); }
    void clear() { events_.clear(); }

  private:
    RecentEvents<std::string> events_;
};

} // namespace media
