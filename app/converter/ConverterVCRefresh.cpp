// Pulling the screen down to download the latest rates, and restoring a handed-off conversion.
#include "app/converter/ConverterInputRules.hpp"
#include "app/converter/ConverterVC.hpp"
#include "app/interface-kit/TimeAgo.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "packages/rates/KTCurrencyManager.hpp"
#include "packages/rates/KTForex.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/foundation/StringFormat.hpp"
#include "platform/foundation/StringTable.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/GestureRecognizer.hpp"

namespace {

// Downloads new rates when the screen is pulled down far enough, and takes over a conversion
// handed off from elsewhere. Scrolling only changes the label; the download starts when the finger
// lifts beyond the threshold. Its result arrives on a worker thread and is posted to the main
// queue, where downloadFinished updates the views and later clears the refreshing state. Offsets
// are negative while pulling, so a longer pull is a smaller number.
constexpr double kPullThreshold = -100;
constexpr double kPullHint = -50;

// Compares the code of the object found with the one asked for, so a lookup that answers with some
// other currency counts as unknown.
bool isHandedOffCode(const std::string& code) {
    return KTCurrencyManager::shared().getCurrencyObject(code).code == code;
}

} // namespace

void ConverterVC::scrollViewDidScroll(ui::ScrollView& scroll) {
    ui::Point offset = scroll.contentOffset();
    // The content never moves up.
    if (offset.y > 0) scroll.setContentOffset({offset.x, 0});
    // The offset was copied before the correction above, so it is clamped here as well.
    const double y = std::min(offset.y, 0.0);
    scroll.setBackgroundColor(view()->backgroundColor());
    auto say = [this](const char* key) {
        refreshLabel_->setText(foundation::localizedCapitalized(foundation::T(key)));
    };
    // A running refresh comes first, so scrolling cannot replace its text. Otherwise -70 asks for
    // a longer pull, -130 for release, and -20 shows the age of the rates, if a download date is
    // known.
    if (refreshActivated_)
        say("Refreshing");
    else if (y > kPullThreshold && y < kPullHint)
        say("Pull to refresh");
    else if (y < kPullThreshold)
        say("Release to refresh");
    else if (auto latest = services_.forex->latestExchangeData(); latest && latest->downloadedOn)
        refreshLabel_->setText(timeAgoSinceNow(*latest->downloadedOn));
}

void ConverterVC::scrollViewDidEndDragging(ui::ScrollView& scroll, bool) {
    // A release at exactly -100 does not refresh; it has to be beyond that.
    if (scroll.contentOffset().y >= kPullThreshold) return;
    setRefreshActivated(true);
    std::weak_ptr<ConverterVC> weak = self<ConverterVC>();
    services_.forex->forceDownloadLatestExchangeData([weak](KTForex::LatestResult result) {
        // On the rate service's worker: the views are changed on the main queue.
        const bool success = result.isSuccess();
        std::string error = success ? std::string() : result.error().localizedDescription();
        // Success and error text are copied into the task, since it runs after this callback may
        // have returned. The converter is locked only on the main queue, so the worker never holds
        // the last reference to it.
        foundation::RunLoop::main().post([weak, success, error] {
            if (auto self = weak.lock()) self->downloadFinished(success, error);
        });
    });
}

// Keeps the recognizer from taking touches on buttons and other controls. Only the touched view
// itself is tested, and a view that no longer exists lets the touch through.
bool ConverterVC::shouldReceiveTouch(ui::GestureRecognizer&, const ui::Touch& touch) {
    return !dynamic_cast<ui::Control*>(touch.view.lock().get());
}

void ConverterVC::downloadFinished(bool success, const std::string& errorText) {
    std::weak_ptr<ConverterVC> weak = self<ConverterVC>();
    auto idle = [weak] {
        if (auto self = weak.lock()) self->setRefreshActivated(false);
    };
    if (!success) {
        refreshLabel_->setText(foundation::T("Error"));
        showMessage(errorText, true, true, false);
        // An error stays on the label for 0.6 seconds, twice as long as the 0.3 given to a
        // success.
        foundation::RunLoop::main().postAfter(0.6, idle);
        return;
    }
    converterView_->updateAppearance();
    refreshLabel_->setText(foundation::T("Done"));
    foundation::RunLoop::main().postAfter(0.3, idle);
    // Entering the unchanged text again sends it through the usual input path now that the new
    // rates are in.
    setInputNumberString(model_->inputNumberString());
    if (services_.reloadAllTimelines) services_.reloadAllTimelines();
}

// Everything is checked before anything is stored, so a refused activity leaves preferences and
// input as they were. The pointers refer into the activity's own map and are tested for null
// before use.
bool ConverterVC::restoreUserActivityState(const ui::UserActivity& activity) {
    auto field = [&](const char* key) -> const std::string* {
        auto found = activity.userInfo.find(key);
        return found == activity.userInfo.end() ? nullptr : &found->second;
    };
    const std::string* input = field("inputCurrency");
    const std::string* output = field("outputCurrency");
    const std::string* number = field("inputNumber");
    // Handed over by another program: only catalog codes and text the keypad could have typed.
    if (!input || !output || !number || !isHandedOffCode(*input) || !isHandedOffCode(*output) ||
        !ConverterInputRules::isKeypadText(*number))
        return false;
    // The codes are saved before the number is set and the UI refreshed, so those steps already
    // find the new pair.
    UserDefaultsManager::setInputCurrencyCode(*input);
    UserDefaultsManager::setOutputCurrencyCode(*output);
    model_->setInputFromOutside(*number);
    updateDefaultUI();
    updateCurrencies(true);
    return true;
}
