#pragma once
// Where the current focus filter comes from. Reading it may fail (it throws); the application
// delegate then keeps the filter values it had.
#include <memory>

#include "app/widget-shared/VarnelFocusFilter.hpp"
#include "platform/foundation/Shared.hpp"

class FocusFilterProvider {
  public:
    virtual ~FocusFilterProvider() = default;
    // The filter now in force; throws std::runtime_error when it cannot be read.
    virtual VarnelFocusFilter current() = 0;

    // The process's provider: the settings file of FileFocusFilterProvider. Tests override it with
    // foundation::Shared<FocusFilterProvider>::Override.
    static FocusFilterProvider& shared() { return foundation::Shared<FocusFilterProvider>::ref(); }
    static std::shared_ptr<FocusFilterProvider> makeShared();
};
