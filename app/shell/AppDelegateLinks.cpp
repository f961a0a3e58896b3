// The ways into a running app: links, shortcut items and handed-off activities.
#include <algorithm>

#include "app/converter/ConverterInputRules.hpp"
#include "app/converter/ConverterVC.hpp"
#include "app/converter/KTConverterView.hpp"
#include "app/preferences/NumberStringManager.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "app/shell/AppDelegate.hpp"
#include "app/shell/HomeVC.hpp"
#include "platform/ui/Pasteboard.hpp"

namespace {

// Joins several lambdas into one object with all their call operators, so std::visit picks the
// lambda by the type of the action. An action type that no lambda accepts does not compile.
template <class... F> struct Visit : F... { using F::operator()...; };
// Lets the compiler work out the lambda types from the braces, as they cannot be written out.
template <class... F> Visit(F...) -> Visit<F...>;

} // namespace

void AppDelegate::afterDismissal(std::function<void(HomeVC&)> action) {
    auto homeVC = home();
    // The view has to be loaded and in a window before anything is presented on it; otherwise the
    // action is dropped, not kept for later.
    if (!homeVC || !homeVC->isViewLoaded() || !homeVC->view()->window()) return;
    // The action may run only once the dismissal is over, so it holds the home screen weakly and
    // does nothing if that has gone by then.
    std::weak_ptr<HomeVC> weak = homeVC;
    auto run = [weak, action = std::move(action)] {
        if (auto h = weak.lock()) action(*h);
    };
    // Dismissing with nothing presented would dismiss the home screen itself.
    if (homeVC->presentedViewController())
        homeVC->dismiss(false, run);
    else
        run();
}

void AppDelegate::perform(const DeepLink::Action& action) {
    std::visit(Visit{
                   [](const DeepLink::None&) {},
                   [this](const DeepLink::Conversion& link) {
                       // The link is captured by value because openURL() passes a temporary, which
                       // may be gone when a dismissal delays this action.
                       afterDismissal([link](HomeVC& homeVC) {
                           auto& converter = *homeVC.converterVC();
                           // Both codes and the number are set before the converter is refreshed,
                           // so the two updates at the end work with the new values.
                           UserDefaultsManager::setInputCurrencyCode(link.inputCurrency);
                           UserDefaultsManager::setOutputCurrencyCode(link.outputCurrency);
                           converter.model()->setInputFromOutside(link.inputNumber);
                           converter.updateDefaultUI();
                           converter.updateCurrencies(true);
                       });
                   },
                   [this](const DeepLink::PageLink& link) {
                       afterDismissal([page = link.page](HomeVC& homeVC) {
                           auto& converter = *homeVC.converterVC();
                           // A link has no tapped control, so the function button is handed to the
                           // page handlers as the sender.
                           std::shared_ptr<ui::View> sender = converter.keyboardView()->a_functionBtn();
                           switch (page) {
                           case DeepLink::Page::bookmark:
                               converter.kbOpenBookmarkBtnTappedWithSender(sender);
                               break;
                           case DeepLink::Page::forex:
                               converter.kbExchangeBoardBtnTappedWithSender(sender);
                               break;
                           case DeepLink::Page::chart:
                               converter.kbGraphBtnTappedWithSender(sender);
                               break;
                           case DeepLink::Page::denomination:
                               converter.kbOpenDenominationBtnTappedWithSender(sender);
                               break;
                           case DeepLink::Page::allClear:
                               // Clears the input in place, as the shortcut item does, and opens
                               // no page.
                               converter.setInputNumberString("0");
                               break;
                           }
                       });
                   },
                   [this](const DeepLink::CurrencyPair& link) {
                       // Changes only the pair; unlike a conversion link, it leaves the input
                       // number alone.
                       afterDismissal([link](HomeVC& homeVC) {
                           UserDefaultsManager::setInputCurrencyCode(link.inputCurrency);
                           UserDefaultsManager::setOutputCurrencyCode(link.outputCurrency);
                           homeVC.converterVC()->updateDefaultUI();
                           homeVC.converterVC()->updateCurrencies(true);
                       });
                   },
               },
               action);
}

bool AppDelegate::openURL(const std::string& url) {
    perform(DeepLink::parse(url));
    // The answer is true even when the link parses to no action.
    return true;
}

void AppDelegate::performActionForShortcutItem(const ui::ShortcutItem& item,
                                               std::function<void(bool)> completion) {
    // Stays false when there is no home screen, when the type is unknown, and when the pasteboard
    // has no text or no usable number.
    bool handled = false;
    if (auto homeVC = home()) {
        auto& converter = *homeVC->converterVC();
        if (item.type == allClearShortcut) {
            converter.setInputNumberString("0");
            handled = true;
        } else if (item.type == pasteShortcut) {
            // Missing text and empty text differ: without text neither branch runs and the input
            // stays, while empty text sets it to zero.
            if (auto text = ui::Pasteboard::general().string(); text && text->empty()) {
                // An empty text is an empty number: the input starts again from zero. A text
                // without digits is no number and changes nothing.
                converter.setInputNumberString("0");
                handled = true;
            } else if (text) {
                // The input writes its decimal point as "."; a text with more than one decimal
                // mark is no number. A text without a number leaves the input as it is.
                std::string number = NumberStringManager::shared().numberString(*text);
                // Commas become points before counting. A number of 12,5 becomes 12.5 and passes
                // the count, while 1,234.5 becomes 1.234.5, has two points and is refused.
                std::replace(number.begin(), number.end(), ',', '.');
                if (!number.empty() && std::count(number.begin(), number.end(), '.') <= 1 &&
                    ConverterInputRules::acceptsOutsideText(number) &&
                    ConverterInputRules::isKeypadText(number)) {
                    // Reached only when all the checks pass, so a refused text has not touched the
                    // model.
                    converter.model()->insertNumber(number);
                    handled = true;
                }
            }
        } else if (item.type == cameraShortcut) {
            converter.kbShowCamera();
            handled = true;
        }
    }
    // Called at most once and on every path, also when nothing was handled; an empty completion is
    // skipped.
    if (completion) completion(handled);
}

// Compares only the type, so it needs no home screen; continueUserActivity() uses the same test.
bool AppDelegate::willContinueUserActivityWithType(const std::string& type) const {
    return type == KTConverterView::activityType;
}

bool AppDelegate::continueUserActivity(const ui::UserActivity& activity) {
    auto homeVC = home();
    // Returning false here means the converter has not been touched, either because there is no
    // home screen to restore into or because the activity is of another type.
    if (!homeVC || !willContinueUserActivityWithType(activity.activityType)) return false;
    homeVC->converterVC()->restoreUserActivityState(activity);
    return true;
}
