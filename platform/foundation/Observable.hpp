/*
 * Keeps callbacks in a shared state block, each under its own id. A token holds only the id and a
 * weak pointer to that block, so it may outlive the list. notify() copies the callback pointers
 * under the mutex and calls them after releasing it, so a callback may add or cancel observers
 * without deadlock.
 */
#pragma once
// Observers with tokens: registering gives a token whose destruction (or cancel()) unregisters.
// Notification is synchronous, on the notifying thread, outside any lock of the list.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace foundation {

class ObservationToken {
  public:
    ObservationToken() = default;
    explicit ObservationToken(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    ~ObservationToken() { cancel(); }
    ObservationToken(ObservationToken&& other) noexcept : cancel_(std::exchange(other.cancel_, {})) {}
    ObservationToken& operator=(ObservationToken&& other) noexcept {
        if (this != &other) {
            // Ends the registration held so far; overwriting cancel_ alone would leave that
            // observer in the list with no token to remove it.
            cancel();
            cancel_ = std::exchange(other.cancel_, {});
        }
        return *this;
    }
    ObservationToken(const ObservationToken&) = delete;
    ObservationToken& operator=(const ObservationToken&) = delete;

    void cancel() {
        // cancel_ is emptied before the call, so a second or re-entrant cancel() finds nothing to
        // do.
        if (auto c = std::exchange(cancel_, {})) c();
    }
    bool isActive() const { return static_cast<bool>(cancel_); }

  private:
    std::function<void()> cancel_;
};

template <class... Args> class ObserverList {
  public:
    using Callback = std::function<void(Args...)>;

    ObserverList() : state_(std::make_shared<State>()) {}

    [[nodiscard]] ObservationToken add(Callback callback) {
        std::uint64_t id;
        {
            std::lock_guard guard(state_->mutex);
            id = state_->nextId++;
            // The shared pointer keeps a callback alive while notify() runs it, even if its entry
            // is erased meanwhile.
            state_->entries.push_back({id, std::make_shared<Callback>(std::move(callback))});
        }
        std::weak_ptr<State> weak = state_;
        return ObservationToken([weak, id] {
            if (auto state = weak.lock()) {
                std::lock_guard guard(state->mutex);
                std::erase_if(state->entries, [id](const Entry& e) { return e.id == id; });
            }
        });
    }

    // Works on a snapshot: an observer added during a round is first called in the next one, and
    // one cancelled during it can still get this call.
    void notify(Args... args) const {
        std::vector<std::shared_ptr<Callback>> callbacks;
        {
            std::lock_guard guard(state_->mutex);
            callbacks.reserve(state_->entries.size());
            for (const auto& e : state_->entries)
                callbacks.push_back(e.callback);
        }
        for (const auto& c : callbacks)
            (*c)(args...);
    }

    std::size_t count() const {
        std::lock_guard guard(state_->mutex);
        return state_->entries.size();
    }

  private:
    struct Entry {
        std::uint64_t id;
        std::shared_ptr<Callback> callback;
    };
    struct State {
        std::mutex mutex;
        std::vector<Entry> entries;
        std::uint64_t nextId = 1;
    };
    std::shared_ptr<State> state_;
};

} // namespace foundation
