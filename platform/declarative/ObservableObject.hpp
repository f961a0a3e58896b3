#pragma once
// An object views observe: it announces every change before it is stored, and each announcement
// makes the views stale.
#include "platform/foundation/Observable.hpp"

namespace declarative {

class ObservableObject {
  public:
    virtual ~ObservableObject() = default;
    [[nodiscard]] foundation::ObservationToken observeWillChange(std::function<void()> callback) {
        return willChange_.add(std::move(callback));
    }

  protected:
    // Call before storing a change of a published property.
    void objectWillChange();

  private:
    foundation::ObserverList<> willChange_;
};

} // namespace declarative
