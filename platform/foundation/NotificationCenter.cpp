/*
 * Keeps a list of observers and calls those whose name and sender match a posted notification, in
 * the order they were added. The list lives in a shared state that the centre owns and tokens
 * refer to only weakly, so a token may outlive its centre.
 */
#include "platform/foundation/NotificationCenter.hpp"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace foundation {

struct NotificationCenter::State {
    struct Entry {
        std::uint64_t id;
        std::string name;
        const void* object;
        // Shared, so that a post under way keeps the callback alive when its entry is erased.
        std::shared_ptr<Callback> callback;
    };
    mutable std::mutex mutex;
    std::vector<Entry> entries;
    std::uint64_t nextId = 1;
};

NotificationCenter::NotificationCenter() : state_(std::make_shared<State>()) {}
NotificationCenter::~NotificationCenter() = default;

ObservationToken NotificationCenter::addObserver(std::string name, const void* object, Callback callback) {
    std::uint64_t id;
    {
        std::lock_guard guard(state_->mutex);
        id = state_->nextId++;
        state_->entries.push_back(
            {id, std::move(name), object, std::make_shared<Callback>(std::move(callback))});
    }
    std::weak_ptr<State> weak = state_;
    return ObservationToken([weak, id] {
        if (auto state = weak.lock()) {
            std::lock_guard guard(state->mutex);
            std::erase_if(state->entries, [id](const State::Entry& e) { return e.id == id; });
        }
    });
}

void NotificationCenter::post(const Notification& notification) const {
    std::vector<std::shared_ptr<Callback>> matching;
    {
        std::lock_guard guard(state_->mutex);
        for (const auto& e : state_->entries) {
            if ((e.name.empty() || e.name == notification.name) &&
                (!e.object || e.object == notification.object))
                matching.push_back(e.callback);
        }
    }
    // Called with the mutex released: a callback may add or drop observers or post again without
    // deadlock. An observer removed after the matches were collected can therefore still get this
    // notification.
    for (const auto& c : matching)
        (*c)(notification);
}

void NotificationCenter::post(std::string name, const void* object,
                              std::optional<PropertyDictionary> userInfo) const {
    post(Notification{std::move(name), object, std::move(userInfo)});
}

std::size_t NotificationCenter::observerCount() const {
    std::lock_guard guard(state_->mutex);
    return state_->entries.size();
}

} // namespace foundation
