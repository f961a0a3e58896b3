#pragma once
// The notification centre: named notifications with an optional sender and user info, posted
// synchronously on the posting thread to every matching observer.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Observable.hpp"
#include "platform/foundation/PropertyValue.hpp"
#include "platform/foundation/Shared.hpp"

namespace foundation {

struct Notification {
    std::string name;
    const void* object = nullptr; // the sender, compared by identity
    std::optional<PropertyDictionary> userInfo;
};

class NotificationCenter {
  public:
    using Callback = std::function<void(const Notification&)>;

    NotificationCenter();
    ~NotificationCenter();
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    // The process's default centre.
    static NotificationCenter& defaultCenter() { return Shared<NotificationCenter>::ref(); }

    // Observes notifications of `name` (every name when empty) from `object` (every sender when
    // null). The observation lasts as long as the token.
    [[nodiscard]] ObservationToken addObserver(std::string name, const void* object, Callback callback);

    void post(const Notification& notification) const;
    void post(std::string name, const void* object = nullptr,
              std::optional<PropertyDictionary> userInfo = std::nullopt) const;

    std::size_t observerCount() const;

  private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace foundation
