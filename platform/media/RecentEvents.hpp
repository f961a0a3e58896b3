#pragma once
// The most recent events of a recorder, in a ring of fixed capacity: a long-running program keeps
// the last few for inspection and never grows. Safe to use from several threads.
#include <cstddef>
#include <mutex>
#include <vector>

namespace media {

template <class T> class RecentEvents {
  public:
    explicit RecentEvents(std::size_t capacity) : capacity_(capacity > 0 ? capacity : 1) {}

    void push(T event) {
        std::lock_guard guard(mutex_);
        if (ring_.size() < capacity_) {
            ring_.push_back(std::move(event));
        } else {
            ring_[next_] = std::move(event);
            next_ = (next_ + 1) % capacity_;
        }
        ++total_;
    }

    // The kept events, oldest first.
    std::vector<T> events() const {
        std::lock_guard guard(mutex_);
        std::vector<T> out;
        out.reserve(ring_.size());
        for (std::size_t i = 0; i < ring_.size(); ++i)
            out.push_back(ring_[(next_ + i) % ring_.size()]);
        return out;
    }

    void clear() {
        std::lock_guard guard(mutex_);
        ring_.clear();
        next_ = 0;
        total_ = 0;
    }

    std::size_t capacity() const { return capacity_; }
    // Every event pushed since the start (or the last clear), kept or not.
    std::size_t total() const {
        std::lock_guard guard(mutex_);
        return total_;
    }

  private:
    const std::size_t capacity_;
    mutable std::mutex mutex_;
    std::vector<T> ring_;
    std::size_t next_ = 0; // the oldest once the ring is full
    std::size_t total_ = 0;
};

} // namespace media
