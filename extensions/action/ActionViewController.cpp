/*
 * Takes shared text, finds the amounts of money in it and converts the chosen one into the output
 * currency, telling a weakly held view what to show. Loaded text, a picked currency or region and
 * newly downloaded rates all lead to detect(), which empties the screen and sends a search to a
 * background queue. The result comes back on the main run loop to showDetection(), which selects
 * the first amount, and selecting one fills the header and converts. A generation counter shared
 * with the searches lets a newer detect(), or the end of the presenter, void the older ones. The
 * members are changed on the main loop, while a search works on copies.
 */
#include "extensions/action/ActionViewController.hpp"

#include <iterator>
#include <utility>

#include "app/interface-kit/FeedbackManager.hpp"
#include "app/interface-kit/TimeAgo.hpp"
#include "app/pickers/RateFreshness.hpp"
#include "app/preferences/FormatterManager.hpp"
#include "app/preferences/SettingsKeys.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "extensions/action/ActionHandOffLink.hpp"
#include "extensions/action/ActionProblemReport.hpp"
#include "extensions/action/URLOpener.hpp"
#include "packages/detector/KTCurrencyDetector.hpp"
#include "packages/rates/KTCurrencyManager.hpp"
#include "packages/rates/KTForex.hpp"
#include "platform/foundation/Date.hpp"
#include "platform/foundation/Locale.hpp"
#include "platform/foundation/PropertyValue.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/foundation/StringFormat.hpp"
#include "platform/foundation/StringTable.hpp"
#include "platform/foundation/Utf8.hpp"
#include "platform/ui/Pasteboard.hpp"

using foundation::T;

// Both currencies start from the saved settings. The picker handlers below change only these
// members, so a choice made here is not written back as the saved pair.
ActionViewController::ActionViewController(std::optional<std::vector<ExtensionItem>> inputItems)
    : inputItems_(std::move(inputItems)), fromCurrencyCode_(UserDefaultsManager::inputCurrencyCode()),
      toCurrencyCode_(UserDefaultsManager::outputCurrencyCode()) {}

// The order matters little to the text, which arrives later through the main run loop: the
// detect() at the end normally finds none yet and puts up the "Invalid Input." state, and
// textArrived() starts the real search. That last call also covers the case where a rate download
// is still under way, as refreshRatesIfNeeded() then calls detect() only once it is answered.
void ActionViewController::viewDidLoad() {
    auto& settings = UserDefaultsManager::shared();
    settings.writeBothWithoutStamp(foundation::PropertyValue(true), SettingsKey::isAccessFromSafariExtension);
    auto view = view_.lock();
    // 0 stands for a dark interface and 1 for a light one; a view that is already gone counts as
    // light.
    settings.setThemeModeForExtensionSelected(view && view->interfaceIsDark() ? 0 : 1);
    loadInput();
    if (view) view->setInputAtBottom(settings.isInputAtBottom());
    refreshRatesIfNeeded();
    detect();
}

void ActionViewController::traitCollectionDidChange() {
    auto view = view_.lock();
    UserDefaultsManager::shared().setThemeModeForExtensionSelected(view && view->interfaceIsDark() ? 0 : 1);
    updateDefaultUI();
}

// Only the first plain-text attachment in item order is used, since the function returns as soon
// as it has asked for it. If that attachment has no loader, the search for text ends there too,
// and inputText_ stays empty.
void ActionViewController::loadInput() {
    if (!inputItems_) return;
    for (const auto& item : *inputItems_) {
        for (const auto& attachment : item.attachments) {
            if (!attachment.conformsTo(ExtensionItem::plainTextType)) continue;
            if (!attachment.loadItem) return;
            // The load may answer on any thread; everything after it runs on the main one.
            std::weak_ptr<ActionView> weakView = view_;
            // The strong reference keeps the presenter alive until the load answers. The view is
            // held weakly, so an answer that comes after the screen has gone is dropped, as is an
            // answer without text.
            auto self = shared_from_this();
            attachment.loadItem([self, weakView](std::optional<std::string> loaded) {
                foundation::RunLoop::main().post([self, weakView, loaded = std::move(loaded)] {
                    if (!weakView.lock() || !loaded) return;
                    self->textArrived(*loaded);
                });
            });
            return;
        }
    }
}

// Cuts to at most `bytes` bytes without splitting a character, and tells whether it cut. For "aé"
// (61 C3 A9) and a limit of 2, text[2] is A9, a continuation byte, so the end moves back to 1,
// where C3 starts a sequence, and "a" is returned. The early return guarantees that text[end]
// exists when the loop first reads it.
std::pair<std::string, bool> ActionViewController::capped(const std::string& text, std::size_t bytes) {
    if (text.size() <= bytes) return {text, false};
    std::size_t end = bytes;
    // Back to the start of a UTF-8 sequence.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return {text.substr(0, end), true};
}

void ActionViewController::textArrived(const std::string& text) {
    // Whatever another program handed over (a file, a pipe, an argument, the clipboard) is made
    // well-formed UTF-8 here, before the detector or the text layout reads it.
    auto [raw, cut] = capped(text, kMaximumTextBytes);
    // The conversion comes after the cap, so its work is bounded however much text was handed
    // over.
    std::string kept = foundation::textFromOutside(raw);
    if (auto view = view_.lock()) {
        // The label gets a second, separate cap, while the search below still reads all of `kept`.
        // The note about the first megabyte depends on the first cut alone; shortening for display
        // adds no note.
        std::string shown = capped(kept, kShownTextBytes).first + " ";
        if (cut) shown += "\n" + T("Only the first megabyte of the text is read.");
        view->setSharedText(shown);
    }
    inputText_ = std::move(kept);
    detect();
}

// The index comes from the view's list, so it is checked against the current one: a new search may
// have emptied it since the tap, and the tap is then ignored.
void ActionViewController::didSelectDetectedNumber(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= allDetectedObjects_.size()) return;
    // A copy: selecting may run a detection that replaces the list.
    auto object = allDetectedObjects_[static_cast<std::size_t>(index)];
    selectDetectedObject(object);
}

// Makes one amount the current one. The currency must be set before the two calls at the end,
// because the header and the rate lookup both read fromCurrencyCode_. An amount without a
// currency, such as a plain number, leaves the code as it was.
void ActionViewController::selectDetectedObject(const DetectedCurrencyObject& object) {
    selectedCurrencyObject_ = object;
    if (object.currencyCode) fromCurrencyCode_ = *object.currencyCode;
    auto view = view_.lock();
    if (view) {
        // This is the amount as it was found in the text; convert() replaces it with a plain
        // decimal number when it has both a number and a rate.
        view->setInputNumberText(object.formattedString.value_or(""));
        view->setSelectedId(object.id());
        // With one amount there is nothing to choose between, so the list shows only from two
        // upwards.
        view->setListHidden(allDetectedObjects_.size() < 2);
    }
    updateDefaultUI();
    convert();
}

namespace {
// Atomic because it is changed on the detection queue and may be read from another thread.
std::atomic<int> searches{0};
} // namespace

// The static local gives all presenters the same queue, created on first use.
foundation::SerialQueue& ActionViewController::detectionQueue() {
    // Never destroyed: a search still under way when the program ends is simply dropped.
    static auto* queue = new foundation::SerialQueue("com.halvenworks.varnel.action.detection");
    return *queue;
}

// Counts searches that are running, for all presenters together. A search still waiting in the
// queue is not counted, nor is a result that is posted but not yet shown, so false does not mean
// the screen is up to date.
bool ActionViewController::isSearching() {
    return searches.load() > 0;
}

// Moves the generation on, so that a queued or running search sees itself as overtaken and stops
// early. The searches share ownership of the counter, which therefore outlives the presenter.
ActionViewController::~ActionViewController() {
    ++*latestDetection_;
}

// Starts the search afresh with the current text, region and currency modes. It returns before the
// result is there, and until showDetection() runs there is no selection, so convert() does nothing
// and handOffLink() gives the bare link.
void ActionViewController::detect() {
    auto view = view_.lock();
    // Raised before the text is looked at, so that older searches are void on either path. If two
    // calls follow each other with generations 4 and 5, search 4 reads 5 from the counter and
    // gives up.
    const std::uint64_t generation = ++*latestDetection_;
    if (!inputText_) {
        detecting_ = false;
        if (view) {
            view->setMessage(T("Invalid Input."));
            view->setOutputRowHidden(true);
            view->setListHidden(true);
            view->setInputNumberText(T("NA"));
        }
        outputHidden_ = true;
        updateDefaultUI();
        return;
    }
    // While the text is searched there is nothing to pick or convert, and the screen says so.
    detecting_ = true;
    allDetectedObjects_.clear();
    selectedCurrencyObject_.reset();
    outputHidden_ = true;
    if (view) {
        view->setDetectedObjects({});
        view->setMessage(T("Looking for amounts…"));
        view->setOutputRowHidden(true);
        view->setListHidden(true);
        view->setInputNumberText(T("NA"));
    }
    updateDefaultUI();
    // Auto-detection needs both modes: picking an input currency turns off the first and picking a
    // region the second. Otherwise the search relies on the formatter, and the favourites are not
    // fetched.
    const bool autoDetect = isAutoDetectMode_ && isAutoRegionMode_;
    auto codes = autoDetect ? UserDefaultsManager::favouriteCurrencies() : std::vector<std::string>{};
    std::weak_ptr<ActionViewController> weak = weak_from_this();
    // The text, formatter and codes are captured by value because the main loop may change the
    // members during the search. The weak pointer keeps a long search from prolonging the
    // presenter's life.
    detectionQueue().async([weak, latest = latestDetection_, generation, text = *inputText_, autoDetect,
                            formatter = fromCurrencyNumberFormatter_, codes = std::move(codes)] {
        const auto overtaken = [&] { return latest->load() != generation; };
        if (overtaken()) return;
        ++searches;
        auto detection = findAmounts(text, autoDetect, formatter, codes, overtaken);
        --searches;
        if (overtaken()) return;
        foundation::RunLoop::main().post(
            [weak, latest, generation, detection = std::move(detection)]() mutable {
                // The generation is compared again here because another detect() may have run
                // between the post and this moment; without the check, an old result would replace
                // the newer state.
                auto self = weak.lock();
                if (self && latest->load() == generation) self->showDetection(std::move(detection));
            });
    });
}

// Puts amounts with a currency before plain numbers, and showDetection() selects the first entry,
// so a plain number is preselected only when no currency amount was found.
ActionViewController::Detection ActionViewController::findAmounts(const std::string& text, bool autoDetect,
                                                                  foundation::NumberFormatter formatter,
                                                                  const std::vector<std::string>& codes,
                                                                  const std::function<bool()>& overtaken) {
    // The formatter travels with the result, since the detector may alter it and showDetection()
    // stores it for the next search.
    Detection detection{{}, std::move(formatter)};
    auto& found = detection.found;
    found = autoDetect ? KTCurrencyDetector::autoDetectCurrencyDataFromText(text, codes, false)
                       : KTCurrencyDetector::detectCurrencyFromText(text, detection.formatter, false);
    // The second pass is skipped when the list is already full or the result is no longer wanted.
    // Being overtaken can thus leave a partial list, which the caller then discards.
    if (found.size() < kMaximumListedAmounts && !overtaken()) {
        auto numbers = KTCurrencyDetector::detectNumberDataFromText(text, detection.formatter, false);
        found.insert(found.end(), std::make_move_iterator(numbers.begin()),
                     std::make_move_iterator(numbers.end()));
    }
    // Either pass may overshoot the limit. Cutting from the end drops plain numbers before
    // currency amounts.
    if (found.size() > kMaximumListedAmounts)
        found.erase(found.begin() + static_cast<std::ptrdiff_t>(kMaximumListedAmounts), found.end());
    return detection;
}

// Runs on the main loop, for the latest generation only. When nothing was found, the output row
// and the list stay hidden as detect() left them, and only the message changes.
void ActionViewController::showDetection(Detection detection) {
    detecting_ = false;
    // The currency search set the formatter's style; later searches start from it, as they did.
    fromCurrencyNumberFormatter_ = std::move(detection.formatter);
    allDetectedObjects_ = std::move(detection.found);
    auto view = view_.lock();
    // The view needs the new items before selectDetectedObject() names one of them by its id.
    if (view) view->setDetectedObjects(allDetectedObjects_);
    if (!allDetectedObjects_.empty()) {
        outputHidden_ = false;
        if (view) {
            view->setMessage(std::nullopt);
            view->setOutputRowHidden(false);
        }
        // A copy, so that the selection does not depend on an element of a list that may be
        // replaced.
        auto first = allDetectedObjects_.front();
        selectDetectedObject(first);
    } else {
        if (view) view->setMessage(T("There is nothing to convert."));
    }
    updateDefaultUI();
}

// Multiplies the selected number by the rate from the input to the output currency: 20 at a rate
// of 0.5 shows 10. Without a selection it leaves the view alone; without a number or a rate it
// clears the output.
void ActionViewController::convert() {
    if (!selectedCurrencyObject_) return;
    auto view = view_.lock();
    const auto& forex = KTCurrencyManager::shared().forex();
    auto latest = forex ? forex->latestExchangeData() : nullptr;
    std::optional<double> rate;
    if (latest) rate = latest->getExchangeRate(fromCurrencyCode_, toCurrencyCode_);
    const auto number = selectedCurrencyObject_->number;
    if (!number || !rate) {
        // Never leave the amount of another pair on screen.
        if (view) view->setOutput(std::nullopt);
        return;
    }
    foundation::NumberFormatter decimal;
    decimal.setNumberStyle(foundation::NumberFormatter::Style::decimal);
    const double result = *number * *rate;
    if (!view) return;
    view->setInputNumberText(decimal.string(*number).value_or(""));
    view->setOutput(
        ActionView::Output{result,
                           FormatterManager::currencyFormatter(result, toCurrencyCode_, false, false,
                                                               KTCurrencyDecimal::auto_, false, true),
                           toCurrencyCode_});
}

// Fresh rates lead straight to a search. Stale ones are downloaded first, and the search is
// repeated when the answer comes; if there are then no rates at all, nothing is repeated. As
// detect() drops the selection, a late answer also returns the screen to the first amount.
void ActionViewController::refreshRatesIfNeeded() {
    const auto& forex = KTCurrencyManager::shared().forex();
    if (!forex) return;
    if (hasFreshRates(*forex, UserDefaultsManager::updateFrequencySelected())) {
        detect();
        return;
    }
    // Kept alive until the download answers.
    auto self = shared_from_this();
    forex->forceDownloadLatestExchangeData([self, forex](KTForex::LatestResult result) {
        // The answer is moved to the main loop because detect() touches the members and the view.
        foundation::RunLoop::main().post([self, forex, ok = result.isSuccess()] {
            // A failed download leaves the cached rates (on a fresh machine the bundled backup,
            // which the failure has just cached): those convert too.
            if (!ok && !forex->latestExchangeData()) forex->loadLatestExchangeData();
            if (ok || forex->latestExchangeData()) self->detect();
        });
    });
}

// Rebuilds the whole header from the current state, so callers need only change the members and
// then call it. It starts neither a search nor a conversion.
void ActionViewController::updateDefaultUI() {
    auto view = view_.lock();
    if (!view) return;
    auto& catalog = KTCurrencyManager::shared();
    ActionView::Header header;
    header.inputCode = catalog.getCurrencyObject(fromCurrencyCode_).code;
    header.outputCode = catalog.getCurrencyObject(toCurrencyCode_).code;
    header.regionTitle = T("Auto");
    // The region's name is read from the formatter's locale, the same one the search uses. A
    // locale without a region, or a region without a name, falls back to "Auto".
    if (!isAutoRegionMode_) {
        auto region = fromCurrencyNumberFormatter_.locale().regionCode();
        auto name =
            region ? foundation::Locale::current().localizedStringForRegionCode(*region) : std::nullopt;
        header.regionTitle = name.value_or(T("Auto"));
    }
    header.dateText = T("Not Available");
    const auto& forex = catalog.forex();
    auto latest = forex ? forex->latestExchangeData() : nullptr;
    const auto now = foundation::Date::now();
    if (latest && latest->downloadedOn && now.timeIntervalSince(*latest->downloadedOn) > 10)
        header.dateText = foundation::formatString(T("Updated %@"), {timeAgoSinceNow(*latest->downloadedOn)});
    view->setHeader(header);
}

void ActionViewController::done() {
    if (auto view = view_.lock()) view->completeRequest();
}

// The picker reports only a code, so these two flags record which side it was opened for. They are
// set as a pair, so that at most one is true when currencySelectedWithCode() reads them.
void ActionViewController::inputCurrencyBtnTapped() {
    inputSelectionMode_ = true;
    outputSelectionMode_ = false;
    if (auto view = view_.lock()) view->pushCurrencyPicker(SelectionMode::inputCurrency, fromCurrencyCode_);
}

void ActionViewController::outputCurrencyBtnTapped() {
    inputSelectionMode_ = false;
    outputSelectionMode_ = true;
    if (auto view = view_.lock()) view->pushCurrencyPicker(SelectionMode::outputCurrency, toCurrencyCode_);
}

namespace {
// Changes only ASCII letters, whatever the locale: "usd" becomes "USD", and bytes of longer UTF-8
// sequences stay as they are.
std::string upperCased(std::string s) {
    for (auto& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}
} // namespace

// Depends on the flags set when the picker was opened. Either choice leads to a full new search,
// even a new output currency, so the first amount is selected again.
void ActionViewController::currencySelectedWithCode(const std::string& code) {
    if (inputSelectionMode_) {
        fromCurrencyCode_ = upperCased(code);
        // An explicit choice ends auto-detection; from here on the text is read with the formatter
        // built below.
        isAutoDetectMode_ = false;
        foundation::NumberFormatter formatter;
        if (isAutoRegionMode_) {
            formatter.setLocale(KTCurrencyManager::getCurrencyAutoLocale(fromCurrencyCode_, true));
        } else if (auto detail = KTCurrencyManager::getCurrencyDetail(fromCurrencyCode_)) {
            formatter.setCurrencyCode(fromCurrencyCode_);
            formatter.setCurrencySymbol(detail->symbols.official);
        }
        fromCurrencyNumberFormatter_ = formatter;
    } else if (outputSelectionMode_) {
        toCurrencyCode_ = upperCased(code);
    }
    detect();
}

void ActionViewController::regionBtnTapped() {
    if (auto view = view_.lock()) view->showRegionSheet();
}

// Only the mode changes. The formatter keeps its last locale, but the header shows "Auto" while
// the mode is on.
void ActionViewController::regionSheetAuto() {
    isAutoRegionMode_ = true;
    detect();
}

void ActionViewController::regionSheetSelect() {
    if (auto view = view_.lock()) view->pushRegionPicker(fromCurrencyNumberFormatter_.locale().regionCode());
}

// The region decides both how numbers are read and which currency they are in: "de_DE" gives EUR.
// A locale without a usable currency gives "NA", so fromCurrencyCode_ is never left empty here.
void ActionViewController::regionSelectedWithRegion(const std::string& localeIdentifier) {
    isAutoRegionMode_ = false;
    foundation::NumberFormatter formatter;
    formatter.setLocale(foundation::Locale(localeIdentifier));
    fromCurrencyNumberFormatter_ = formatter;
    // ICU names "no currency" XXX.
    auto code = fromCurrencyNumberFormatter_.locale().currencyCode();
    fromCurrencyCode_ = code && !code->empty() && *code != "XXX" ? *code : "NA";
    detect();
}

std::string ActionViewController::handOffLink() const {
    if (!selectedCurrencyObject_) return ActionHandOffLink::bareLink;
    // A plain number is in the currency the screen shows for it.
    return ActionHandOffLink::make(selectedCurrencyObject_->currencyCode.value_or(fromCurrencyCode_),
                                   toCurrencyCode_, selectedCurrencyObject_->number);
}

// Opens the app with the current link and returns whether the opener could start. The pending
// count goes up before the call, so that an answer given during open() already finds it raised.
bool ActionViewController::appBtnTapped() {
    ++pendingHandOffs_;
    std::weak_ptr<ActionViewController> weak = weak_from_this();
    // Once per hand-off: when its program ends, or when it has run long enough to count as opened.
    auto settled = std::make_shared<bool>(false);
    // Both the opener's answer and the timer call this. The flag is shared by the copies of the
    // lambda, so whichever comes first lowers the count and the other does nothing.
    auto settle = [weak, settled] {
        auto self = weak.lock();
        if (!self || std::exchange(*settled, true)) return;
        --self->pendingHandOffs_;
    };
    // The alert does not depend on the flag: a failure reported after the timer has run still
    // shows it.
    const bool started = URLOpener::shared().open(handOffLink(), [weak, settle](bool succeeded) {
        settle();
        if (auto self = weak.lock(); self && !succeeded) self->showAppUnavailableAlert();
    });
    foundation::RunLoop::main().postAfter(kHandOffSettleSeconds, settle);
    return started;
}

// Mail is checked for first, so without it no composer is made and the user is offered the address
// to copy instead. A report without any text loaded is built from an empty string.
void ActionViewController::reportBtnTapped() {
    if (!mail::MailComposeViewController::canSendMail()) {
        showMailUnavailableAlert();
        return;
    }
    FeedbackManager::shared().play(0);
    auto composer = std::make_shared<mail::MailComposeViewController>();
    // The delegate is passed as a weak pointer, so the composer does not keep the presenter alive.
    composer->setMailComposeDelegate(weak_from_this());
    auto message = ActionProblemReport::message(inputText_.value_or(""));
    composer->setSubject(message.subject);
    composer->setToRecipients(message.toRecipients);
    composer->setMessageBody(message.body, true);
    if (auto view = view_.lock()) view->presentMail(composer);
}

void ActionViewController::showMailUnavailableAlert() {
    auto view = view_.lock();
    if (!view) return;
    view->showMailUnavailableAlert(foundation::localizedCapitalized(T("Cannot Send Email")),
                                   T("Email Address to Contact") + "\n" +
                                       ActionProblemReport::supportAddress(),
                                   foundation::localizedCapitalized(T("Cancel")),
                                   foundation::localizedCapitalized(T("Copy")) + " " +
                                       foundation::localizedCapitalized(T("Email Address")));
}

void ActionViewController::showAppUnavailableAlert() {
    if (auto view = view_.lock())
        view->showAppUnavailableAlert(foundation::localizedCapitalized(T("Cannot Open Varnel")),
                                      T("Varnel was not found or could not start."), T("OK"));
}

void ActionViewController::copySupportAddress() {
    ui::Pasteboard::general().setString(ActionProblemReport::supportAddress());
    FeedbackManager::shared().play(14);
}

// The composer is closed in the same way whatever the result was, sent, cancelled or failed.
void ActionViewController::mailComposeControllerDidFinish(mail::MailComposeViewController&,
                                                          mail::MailComposeResult,
                                                          std::optional<std::string>) {
    if (auto view = view_.lock()) view->dismissMail();
}
