// The screens the converter opens. Screens of later work open as empty modal screens titled with
// their name.
#include "app/bookmarks/BookmarksVC.hpp"
#include "app/charts/GraphVC.hpp"
#include "app/converter/ConverterVC.hpp"
#include "app/converter/PlaceholderScreen.hpp"
#include "app/interface-kit/HKModalPresentation.hpp"
#include "app/pickers/CurrencyVC.hpp"
#include "app/pickers/DenominationVC.hpp"
#include "app/pickers/ExchangeBoardVC.hpp"
#include "app/preferences/SharedConstants.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "app/quick-actions/QuickActionVC.hpp"
#include "app/scanner/ScannerVC.hpp"
#include "app/settings/SettingsVC.hpp"
#include "app/settings/TableVC.hpp"
#include "app/widget-shared/WidgetPreviewController.hpp"
#include "platform/foundation/StringTable.hpp"
#include "platform/ui/PopoverPresentationController.hpp"

namespace {

// Tells the converter of a pick without holding it.
class PickListener final : public CurrencyVCDelegate {
  public:
    // Opens the other screens from the converter and brings their results back. The button
    // handlers build a screen, set it up and pass it to presentScreen with the tapped view as its
    // anchor. Results return through small adapters that hold the converter weakly, so a screen
    // that outlives the converter calls into nothing instead of keeping it alive. A pick in the
    // currency list, a chosen bookmark and a scanned amount each have their own adapter.
    explicit PickListener(std::weak_ptr<ConverterVC> converter) : converter_(std::move(converter)) {}
    bool respondsTo(Op op) const override { return answeredBy<PickListener>().contains(op); }
    void currencyVCSelectionChanged() override {
        if (auto c = converter_.lock()) {
            // The default UI is brought up to date before the currencies, the same order the
            // scanner's adapter and the restored hand-off use.
            c->updateDefaultUI();
            c->updateCurrencies(true);
        }
    }

  private:
    std::weak_ptr<ConverterVC> converter_;
};

} // namespace

// Presents the screen from this controller and returns the navigation controller around it. With
// converterIsPopoverDelegate false, a popover is left without a delegate, so its dismissal is not
// reported to the converter; other presentation styles are not affected by the flag.
std::shared_ptr<ui::NavigationController>
ConverterVC::presentScreen(std::shared_ptr<ui::ViewController> screen,
                           const std::shared_ptr<ui::View>& sender, bool converterIsPopoverDelegate) {
    auto nav = HKModalPresentation::present(std::move(screen), *this, sender);
    if (!converterIsPopoverDelegate && nav->modalPresentationStyle() == ui::ModalPresentationStyle::popover)
        nav->popoverPresentationController()->setDelegate({});
    return nav;
}

// The picker opens with the current code of the side being changed already selected. Any mode
// other than inputCurrency selects the output code, so the mode must be one of the two sides.
void ConverterVC::openCurrencyPicker(SelectionMode mode, const std::shared_ptr<ui::View>& sender) {
    auto picker = std::make_shared<CurrencyVC>(services_.forex);
    picker->setSelectionMode(mode);
    picker->setSelectedCurrencyCode(mode == SelectionMode::inputCurrency
                                        ? model_->currentInputCurrencyCode()
                                        : model_->currentOutputCurrencyCode());
    // The converter keeps no reference to the listener, so it lives only as long as the picker
    // holds on to it.
    picker->setDelegate(std::make_shared<PickListener>(self<ConverterVC>()));
    presentScreen(picker, sender, true);
}

void ConverterVC::cvInputCurrencyBtnTappedWithSender(const KTConverterViewDelegate::Sender& sender) {
    openCurrencyPicker(SelectionMode::inputCurrency, sender);
}

void ConverterVC::cvOutputCurrencyBtnTappedWithSender(const KTConverterViewDelegate::Sender& sender) {
    openCurrencyPicker(SelectionMode::outputCurrency, sender);
}

void ConverterVC::kbSettingsBtnTappedWithSender(const Sender& sender) {
    presentScreen(std::make_shared<SettingsVC>(), sender, true);
}

void ConverterVC::kbGraphBtnTappedWithSender(const Sender& sender) {
    auto graph = std::make_shared<GraphVC>();
    // The graph gets both currencies before it is presented, so it opens on the pair the converter
    // shows.
    graph->setInputCurrencyObject(model_->inputCurrencyObject());
    graph->setOutputCurrencyObject(model_->outputCurrencyObject());
    presentScreen(graph, sender, false);
}

void ConverterVC::kbOpenFavCurrencyBtnTappedWithSender(const Sender& sender) {
    // Favourites are edited; nothing is picked.
    auto picker = std::make_shared<CurrencyVC>(services_.forex);
    picker->setSelectionMode(SelectionMode::none);
    presentScreen(picker, sender, false);
}

// The factory comes first if one is set. A missing factory and one that returns null both end in
// the placeholder, so callers never get a null screen.
std::shared_ptr<ui::ViewController> ConverterVC::makeMoreContent(MoreContentMode mode) {
    if (moreContentFactory_)
        if (auto screen = moreContentFactory_(*this, mode)) return screen;
    return std::make_shared<PlaceholderScreen>("MoreContentVC");
}

void ConverterVC::kbEqlToTappedWithSender(const Sender& sender) {
    presentScreen(makeMoreContent(MoreContentMode::bookmark), sender, true);
}

void ConverterVC::kbMoreContentBtnTappedWithSender(const Sender& sender) {
    presentScreen(makeMoreContent(MoreContentMode::openWindow), sender, true);
}

void ConverterVC::kbExchangeBoardBtnTappedWithSender(const Sender& sender) {
    presentScreen(std::make_shared<ExchangeBoardVC>(), sender, true);
}

void ConverterVC::kbOpenDenominationBtnTappedWithSender(const Sender& sender) {
    presentScreen(std::make_shared<DenominationVC>(), sender, true);
}

void ConverterVC::kbQuickActionBtnTappedWithSender(const Sender& sender) {
    auto list = std::make_shared<QuickActionVC>();
    // The delegate is whatever selfController() gives, if it implements the protocol; otherwise
    // the cast yields null and the list has no delegate.
    list->setDelegate(std::dynamic_pointer_cast<QuickActionVCDelegate>(selfController()));
    std::weak_ptr<ConverterVC> weak = self<ConverterVC>();
    // The scanner is built only when the list asks for it. The factory returns null once the
    // converter is gone, so its caller has to cope with that.
    list->setScannerFactory([weak]() -> std::shared_ptr<ui::ViewController> {
        auto converter = weak.lock();
        return converter ? std::static_pointer_cast<ui::ViewController>(converter->makeScanner()) : nullptr;
    });
    presentScreen(list, sender, true);
}

void ConverterVC::kbToggleCurrencyRounding() {
    model_->kbToggleCurrencyRounding();
}

void ConverterVC::kbOpenBookmarkBtnTappedWithSender(const Sender& sender) {
    // The list's view of this converter, holding it weakly (the list is presented by it).
    class Link final : public BookmarksVCDelegate, public BookmarksVCConverter {
      public:
        explicit Link(std::weak_ptr<ConverterVC> converter) : converter_(std::move(converter)) {}
        void bookmarksVCDidSelectConversion(const std::string& inputCode, const std::string& outputCode,
                                            double inputValue) override {
            if (auto c = converter_.lock())
                c->model()->useConversion({{"inputCurrencyCode", inputCode},
                                           {"outputCurrencyCode", outputCode},
                                           {"inputNumber", inputValue}});
        }
        // Null once the converter is gone; the same holds for the two views below.
        std::shared_ptr<ui::View> cursorView() const override {
            auto c = converter_.lock();
            return c ? c->converterView()->cursorView() : nullptr;
        }
        std::shared_ptr<ui::View> cursorViewSmall() const override {
            auto c = converter_.lock();
            return c ? c->converterView()->cursorViewSmall() : nullptr;
        }
        std::shared_ptr<ui::View> inputExpressionLabel() const override {
            auto c = converter_.lock();
            return c ? c->converterView()->inputExpressionLabel() : nullptr;
        }

      private:
        std::weak_ptr<ConverterVC> converter_;
    };
    auto list = std::make_shared<BookmarksVC>();
    // One object serves both roles, delegate and converter. Only the list is given it, so it must
    // be held there to stay alive.
    auto link = std::make_shared<Link>(self<ConverterVC>());
    list->setDelegate(link);
    list->setConverterVC(link);
    presentScreen(list, sender, true);
}

// Each call builds a new scanner with its own target. Both the camera key and the quick action
// list get theirs here, so a scanned amount reaches this converter by either way.
std::shared_ptr<ScannerVC> ConverterVC::makeScanner() {
    // Takes the scanner's amount into this converter without holding it.
    class Target final : public ScannerConverterTarget {
      public:
        explicit Target(std::weak_ptr<ConverterVC> converter) : converter_(std::move(converter)) {}
        void inputCurrencyChanged() override {
            if (auto c = converter_.lock()) {
                c->updateDefaultUI();
                // Passes false where a pick from the currency list passes true.
                c->updateCurrencies(false);
            }
        }
        void setInputNumberString(const std::string& text) override {
            if (auto c = converter_.lock()) c->setInputNumberString(text);
        }

      private:
        std::weak_ptr<ConverterVC> converter_;
    };
    auto scanner = std::make_shared<ScannerVC>();
    scanner->setConverterTarget(std::make_shared<Target>(self<ConverterVC>()));
    return scanner;
}

void ConverterVC::kbShowCamera() {
    // Goes past presentScreen because it needs the page sheet variant. There is no sender, so no
    // view to anchor to.
    HKModalPresentation::present(makeScanner(), *this, nullptr, std::nullopt,
                                 HKModalPresentation::Variant::pageSheetOnPad);
}

void ConverterVC::kbConvertTogether() {
    model_->showNotice(foundation::T("Convert Together is not available on this computer."), true);
}

void ConverterVC::apDoubleTapEnable() {
    // The action is stored as off before the list opens, so a double tap does nothing until an
    // option is picked there.
    UserDefaultsManager::setApplePencilDoubleTapActionSelected(APDoubleTap::off);
    applePencilMessageViewHide();
    // The request comes from the pencil panel, which has just been sent off screen, so the
    // settings button is the anchor instead.
    std::shared_ptr<ui::View> anchor = keyboardView_->a_settingsBtn();
    auto list = std::make_shared<TableVC>();
    list->setTableMode(TableMode::applePencilOption);
    list->loadTableData();
    presentScreen(list, anchor, true);
}

void ConverterVC::handleDoubleTap() {
    present(std::make_shared<WidgetPreviewController>(), false);
}

// Being asked about dismissal is used as the moment to refresh the converter, since the screen
// about to close may have changed preferences. The answer is always yes.
bool ConverterVC::presentationControllerShouldDismiss(ui::PresentationController&) {
    updateDefaultUI();
    return true;
}

void ConverterVC::presentationControllerDidDismiss(ui::PresentationController&) {}
