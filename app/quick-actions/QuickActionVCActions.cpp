// Running an entry of the list, opening its editor, and adding a new one.
#include <type_traits>

#include "app/interface-kit/FeedbackManager.hpp"
#include "app/interface-kit/HKAlertAction.hpp"
#include "app/interface-kit/HKAlertController.hpp"
#include "app/preferences/SettingsKeys.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "app/quick-actions/QAEditCurrencyRounding.hpp"
#include "app/quick-actions/QAEditCustomConversion.hpp"
#include "app/quick-actions/QAEditCustomFee.hpp"
#include "app/quick-actions/QAEditCustomRate.hpp"
#include "app/quick-actions/QuickActionCode.hpp"
#include "app/quick-actions/QuickActionVC.hpp"
#include "packages/rates/KTCurrencyManager.hpp"
#include "platform/foundation/StringFormat.hpp"
#include "platform/foundation/StringTable.hpp"
#include "platform/ui/NavigationController.hpp"

namespace {

// Codes are upper-cased before the lookup, so an entry stored with lower-case codes asks for the
// same currency as its upper-case form.
KTCurrency currencyObject(const std::string& code) {
    return KTCurrencyManager::shared().getCurrencyObject(QuickActionCode::upperCased(code));
}

} // namespace

// Runs the tapped entry: its stored text is parsed into a QuickAction variant and the visitor
// below picks the branch for that kind. Most branches message the delegate and close the list. The
// camera branch pushes a scanner and leaves the list open, and a fee that can't be applied leaves
// it open too.
void QuickActionVC::performAction(ui::IndexPath indexPath) {
    // A row outside the table is dropped before the feedback plays, so a stale index path has no
    // effect.
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= tableArray_.size()) return;
    const std::string code = tableArray_[static_cast<std::size_t>(indexPath.row)];
    // The feedback comes before parsing, so text that no kind matches still answers the tap,
    // though nothing else happens and the list stays open.
    FeedbackManager::shared().play(8);
    const std::optional<QuickAction> action = QuickActionCode::recognise(code);
    if (!action) return;
    auto d = delegate();
    using Op = QuickActionVCDelegate::Op;
    // Each synchronous message below goes through this check, which covers both a missing delegate
    // and one that doesn't implement the message.
    auto answers = [&](Op op) { return d && d->respondsTo(op); };
    // The branches are chosen at compile time and the chain has no final else. A new QuickAction
    // alternative without a branch here still compiles, and its tile then does nothing beyond the
    // feedback.
    std::visit(
        [&](const auto& a) {
            using A = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<A, QuickActionRoundingToggle>) {
                if (answers(Op::kbToggleCurrencyRounding)) d->kbToggleCurrencyRounding();
                dismiss(true);
            } else if constexpr (std::is_same_v<A, QuickActionShare>) {
                // The converter presents its own sheet once the list is gone.
                std::weak_ptr<QuickActionVCDelegate> weak = delegate_;
                // The message waits for the dismissal to finish. The delegate is held weakly
                // meanwhile, so it may go away first, and it has to be locked and asked again at
                // that point instead of reusing the earlier answer.
                dismiss(true, [weak] {
                    auto later = weak.lock();
                    if (later && later->respondsTo(Op::kbShare)) later->kbShare();
                });
            } else if constexpr (std::is_same_v<A, QuickActionCamera>) {
                // Without a navigation controller, a factory or a scanner from that factory, the
                // tap ends here with the list still open.
                if (auto* nav = navigationController(); nav && scannerFactory_)
                    if (auto scanner = scannerFactory_()) nav->pushViewController(scanner, true);
            } else if constexpr (std::is_same_v<A, QuickActionTransactionFee>) {
                const std::optional<double> fee = QuickActionCode::applicableFee(a.fee);
                // Leaves just the visitor, skipping both the write to taxValue and the dismissal.
                if (!fee) return;
                auto& group = UserDefaultsManager::shared().appGroupDefaults();
                const double taxValue = group.doubleForKey(SettingsKey::taxValue);
                // One tile both applies and removes its fee. Tapping a 1.5 entry that isn't
                // applied stores 1.5 and sends the add message; tapping it while isFeeApplied says
                // yes sends the subtract message and leaves taxValue as it is here.
                if (QuickActionCode::isFeeApplied(*fee, UserDefaultsManager::showTaxValue(), taxValue)) {
                    if (answers(Op::kbSubTransactionfee)) d->kbSubTransactionfee();
                } else {
                    // The value must be stored before the add message, because the delegate may
                    // rely on finding it in taxValue. It is written even if the delegate doesn't
                    // answer that message.
                    group.setDouble(*fee, SettingsKey::taxValue);
                    if (answers(Op::kbAddTransactionfee)) d->kbAddTransactionfee();
                }
                dismiss(true);
            } else if constexpr (std::is_same_v<A, QuickActionCustomRate>) {
                // A rate that can't be parsed skips the message, yet the list still closes. For
                // cr_EUR_USD_1.1 the delegate gets {EUR, USD} and 1.1, meaning 1 EUR = 1.1 USD.
                if (const auto rate = QuickActionCode::parseNumber(a.rate);
                    rate && answers(Op::kbCustomRateWithCurrencyArray))
                    d->kbCustomRateWithCurrencyArray({a.from, a.to}, *rate);
                dismiss(true);
            } else if constexpr (std::is_same_v<A, QuickActionCurrencyPair>) {
                // The codes go out as stored, without the upper-casing that editAction applies
                // through currencyObject.
                if (answers(Op::kbQuickCurrencyChangeWithCurrencyArray))
                    d->kbQuickCurrencyChangeWithCurrencyArray({a.from, a.to});
                dismiss(true);
            } else if constexpr (std::is_same_v<A, QuickActionGroupConversion>) {
                // No group session can start here: the converter says so once the list is gone.
                std::weak_ptr<QuickActionVCDelegate> weak = delegate_;
                dismiss(true, [weak] {
                    auto later = weak.lock();
                    if (later && later->respondsTo(Op::kbConvertTogether)) later->kbConvertTogether();
                });
            }
        },
        *action);
}

// Does nothing without a navigation controller. The three open...Editor methods depend on that,
// while editAction tests for one before it builds an editor.
void QuickActionVC::pushEditor(const std::shared_ptr<ui::ViewController>& editor) {
    if (auto* nav = navigationController()) nav->pushViewController(editor, true);
}

// Builds the editor that matches the entry's kind, fills it from the parsed parts and pushes it.
// Rows out of range, unrecognised text and kinds without an editor all end with no screen change.
void QuickActionVC::editAction(ui::IndexPath indexPath) {
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= tableArray_.size()) return;
    const std::string code = tableArray_[static_cast<std::size_t>(indexPath.row)];
    const std::optional<QuickAction> action = QuickActionCode::recognise(code);
    if (!action || !navigationController()) return;
    // The visitor spells out its return type because std::visit needs one common type, and the
    // branches return pointers to different editor classes.
    std::shared_ptr<ui::ViewController> editor = std::visit(
        [&](const auto& a) -> std::shared_ptr<ui::ViewController> {
            using A = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<A, QuickActionCurrencyPair>) {
                auto e = std::make_shared<QAEditCustomConversion>();
                e->setCurrentMode(CCMode::edit);
                // The editor gets the exact stored text, since saving looks for the first equal
                // entry to replace. A rebuilt code that differed in any character would be
                // appended as a new entry instead.
                e->setStringCodeToSave(code);
                e->setInputCurrencyObject(currencyObject(a.from));
                e->setOutputCurrencyObject(currencyObject(a.to));
                return e;
            } else if constexpr (std::is_same_v<A, QuickActionCustomRate>) {
                const std::optional<double> rate = QuickActionCode::parseNumber(a.rate);
                // The rate editor takes a number, so an entry whose rate doesn't parse opens no
                // editor.
                if (!rate) return nullptr;
                auto e = std::make_shared<QAEditCustomRate>();
                e->setCurrentMode(CRMode::edit);
                e->setStringCodeToSave(code);
                e->setInputCurrencyObject(currencyObject(a.from));
                e->setOutputCurrencyObject(currencyObject(a.to));
                e->setExchangeRate(rate);
                return e;
            } else if constexpr (std::is_same_v<A, QuickActionTransactionFee>) {
                auto e = std::make_shared<QAEditCustomFee>();
                e->setCurrentMode(CFMode::edit);
                e->setStringCodeToSave(code);
                // The fee is handed over as text, without the applicableFee check made in
                // performAction, so the editor also opens for a fee that a tap would refuse.
                e->setExchangeFeeString(a.fee);
                e->setExchangeTitleString(a.title);
                return e;
            } else if constexpr (std::is_same_v<A, QuickActionRoundingToggle>) {
                // No mode or code is passed: this editor changes the rounding settings directly,
                // not the text of a list entry.
                return std::make_shared<QAEditCurrencyRounding>();
            } else {
                // Share and camera, for example, end up here: they have nothing to edit.
                return nullptr;
            }
        },
        *action);
    if (editor) pushEditor(editor);
}

void QuickActionVC::addBtnTapped(const std::shared_ptr<ui::View>& sender) {
    showAddSheet(sender);
}

// Offers the three kinds of entry that can be created. Each choice leads to one of the
// open...Editor methods below.
void QuickActionVC::showAddSheet(const std::shared_ptr<ui::View>& sender) {
    auto sheet = HKAlertController::make(std::nullopt, std::nullopt, nullptr);
    auto title = [](const char* key) { return foundation::localizedCapitalized(foundation::T(key)); };
    std::weak_ptr<ui::ViewController> weak = selfController();
    // Turns a member function into a button handler. The handler holds the list weakly, so the
    // sheet doesn't keep the list alive, and a tap after the list has gone does nothing.
    auto open = [weak](void (QuickActionVC::*opener)()) {
        return [weak, opener] {
            if (auto s = std::dynamic_pointer_cast<QuickActionVC>(weak.lock())) (s.get()->*opener)();
        };
    };
    sheet->addAction(HKAlertAction::make(title("New Conversion Action"), HKAlertActionStyle::defaultStyle,
                                         false, open(&QuickActionVC::openConversionEditor)));
    sheet->addAction(HKAlertAction::make(title("New Custom Exchange Rate"), HKAlertActionStyle::defaultStyle,
                                         false, open(&QuickActionVC::openRateEditor)));
    sheet->addAction(HKAlertAction::make(title("New Transaction Fee"), HKAlertActionStyle::defaultStyle,
                                         false, open(&QuickActionVC::openFeeEditor)));
    sheet->addAction(HKAlertAction::make(title("Cancel"), HKAlertActionStyle::cancel, false, {}));
    HKAlertController::presentAlert(sheet, *this, sender);
}

void QuickActionVC::showActionSheet(const std::shared_ptr<ui::View>& sender) {
    auto sheet = HKAlertController::make(std::nullopt, std::nullopt, nullptr);
    auto title = [](const char* key) { return foundation::localizedCapitalized(foundation::T(key)); };
    std::weak_ptr<ui::ViewController> weak = selfController();
    // The anchor view is weak for the same reason as the list. If it has gone by the time of the
    // tap, showAddSheet receives a null sender.
    std::weak_ptr<ui::View> anchor = sender;
    sheet->addAction(HKAlertAction::make(
        title("New Quick Action"), HKAlertActionStyle::defaultStyle, false, [weak, anchor] {
            if (auto s = std::dynamic_pointer_cast<QuickActionVC>(weak.lock()))
                s->showAddSheet(anchor.lock());
        }));
    // Editing and reordering have no mode of their own: the tiles' buttons and a long press do both.
    sheet->addAction(HKAlertAction::make(title("Edit Mode"), HKAlertActionStyle::defaultStyle, false, {}));
    sheet->addAction(HKAlertAction::make(title("Reorder"), HKAlertActionStyle::defaultStyle, false, {}));
    sheet->addAction(HKAlertAction::make(title("Cancel"), HKAlertActionStyle::cancel, false, {}));
    HKAlertController::presentAlert(sheet, *this, sender);
}

// Add mode needs no code to replace, so setStringCodeToSave isn't called and saving appends. The
// editor starts from the converter's current pair.
void QuickActionVC::openConversionEditor() {
    auto e = std::make_shared<QAEditCustomConversion>();
    e->setCurrentMode(CCMode::add);
    e->setInputCurrencyObject(currencyObject(UserDefaultsManager::inputCurrencyCode()));
    e->setOutputCurrencyObject(currencyObject(UserDefaultsManager::outputCurrencyCode()));
    pushEditor(e);
}

void QuickActionVC::openRateEditor() {
    auto e = std::make_shared<QAEditCustomRate>();
    e->setCurrentMode(CRMode::add);
    e->setInputCurrencyObject(currencyObject(UserDefaultsManager::inputCurrencyCode()));
    e->setOutputCurrencyObject(currencyObject(UserDefaultsManager::outputCurrencyCode()));
    // Gives the field a valid starting rate, shown as "1.0", so the entry can be saved without
    // typing.
    e->setExchangeRate(1.0);
    pushEditor(e);
}

void QuickActionVC::openFeeEditor() {
    auto e = std::make_shared<QAEditCustomFee>();
    e->setCurrentMode(CFMode::add);
    // Both texts start empty, which lets the placeholders show. Save stays disabled until a fee
    // above zero is entered; the title may remain empty.
    e->setExchangeFeeString(std::string());
    e->setExchangeTitleString(std::string());
    pushEditor(e);
}
