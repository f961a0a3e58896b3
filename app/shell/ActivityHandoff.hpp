#pragma once
// Hand-off between running instances: the activity the app makes current (the converter's) is
// offered through the user's hand-off registry, and `continueLatest` continues the newest offer
// of another instance the way the platform continues an activity from another device (the
// application delegate checks its type and the converter restores it).
//
// Threads: main thread only.
#include <memory>
#include <optional>

#include "platform/connectivity/HandoffRegistry.hpp"
#include "platform/foundation/Observable.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/UserActivityCenter.hpp"

class ActivityHandoff {
  public:
    // Offers the center's current activity from now on (and the one current already).
    ActivityHandoff(std::unique_ptr<connectivity::HandoffRegistry> registry,
                    ui::UserActivityCenter& center = ui::UserActivityCenter::shared());

    // False when no other instance offers an activity or the application refuses it.
    bool continueLatest(ui::Application& application) const;
    const connectivity::HandoffRegistry& registry() const { return *registry_; }

  private:
    void offer(const std::optional<ui::UserActivity>& activity);

    std::unique_ptr<connectivity::HandoffRegistry> registry_;
    std::optional<ui::UserActivity> offered_; // what the registry holds now
    foundation::ObservationToken observation_;
};
