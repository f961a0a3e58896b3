/*
 * Turns a reader's waiting signals into one alert that comes and goes. Each signal hops to the
 * main run loop, where a weak pointer shared by the closures tells whether the alert is still up.
 */
#include "app/bookmarks/FingerprintNotice.hpp"

#include <memory>

#include "platform/foundation/RunLoop.hpp"
#include "platform/foundation/StringTable.hpp"
#include "platform/ui/AlertController.hpp"
#include "platform/ui/PasswordAlert.hpp"

std::function<void(bool waiting)> FingerprintNotice::handler(const std::string& reason) {
    // The alert shown for this check, on the main run loop only.
    auto shown = std::make_shared<std::weak_ptr<ui::AlertController>>();
    // Copies of this closure share `shown`, so the call with false finds the alert that the call
    // with true put up.
    return [reason, shown](bool waiting) {
        foundation::dispatchMain([reason, shown, waiting] {
            auto alert = shown->lock();
            if (waiting && !alert) {
                alert = std::make_shared<ui::AlertController>(foundation::T("Touch the fingerprint reader"),
                                                              reason, ui::AlertController::Style::alert);
                alert->view()->setAccessibilityIdentifier("fingerprintNotice");
                // Remembered only once presented: if that fails, the pointer stays empty, a later
                // false does nothing and a later true tries again.
                if (ui::PasswordAlert::presentOverKeyWindow(alert)) *shown = alert;
            } else if (!waiting && alert) {
                if (alert->presentingViewController()) alert->dismiss(true);
                shown->reset();
            }
        });
    };
}
