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
#include "platform/ui/PopoverPresentationController.hpp"

namespace {

// Tells the converter of a pick without holding it.
class PickListener final : public CurrencyVCDelegate {
  public:
    explicit PickListener(std::weak_ptr<ConverterVC> converter) : converter_(std::move(converter)) {}
    bool respondsTo(Op op) const override { return answeredBy<PickListener>().contains(op); }
    void currencyVCSelectionChanged() override {
        if (auto c = converter_.lock()) {
            c->updateDefaultUI();
            c->updateCurrencies(true);
        }
    }

  private:
    std::weak_ptr<ConverterVC> converter_;
};

} // namespace

std::shared_ptr<ui::NavigationController>
ConverterVC::presentScreen(std::shared_ptr<ui::ViewController> screen,
                           const std::shared_ptr<ui::View>& sender, bool converterIsPopoverDelegate) {
    auto nav = HKModalPresentation::present(std::move(screen), *this, sender);
    if (!converterIsPopoverDelegate && nav->modalPresentationStyle() == ui::ModalPresentationStyle::popover)
        nav->popoverPresentationController()->setDelegate({});
    return nav;
}

void ConverterVC::openCurrencyPicker(SelectionMode mode, const std::shared_ptr<ui::View>& sender) {
    auto picker = std::make_shared<CurrencyVC>(services_.forex);
    picker->setSelectionMode(mode);
    picker->setSelectedCurrencyCode(mode == SelectionMode::inputCurrency
                                        ? model_->currentInputCurrencyCode()
                                        : model_->currentOutputCurrencyCode());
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
    presentScreen(std::make_shared<PlaceholderScreen>("SettingsVC"), sender, true);
}

void ConverterVC::kbGraphBtnTappedWithSender(const Sender& sender) {
    auto graph = std::make_shared<GraphVC>();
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

void ConverterVC::kbEqlToTappedWithSender(const Sender& sender) {
    presentScreen(std::make_shared<PlaceholderScreen>("MoreContentVC"), sender, true);
}

void ConverterVC::kbMoreContentBtnTappedWithSender(const Sender& sender) {
    presentScreen(std::make_shared<PlaceholderScreen>("MoreContentVC"), sender, true);
}

void ConverterVC::kbExchangeBoardBtnTappedWithSender(const Sender& sender) {
    presentScreen(std::make_shared<ExchangeBoardVC>(), sender, true);
}

void ConverterVC::kbOpenDenominationBtnTappedWithSender(const Sender& sender) {
    presentScreen(std::make_shared<DenominationVC>(), sender, true);
}

void ConverterVC::kbQuickActionBtnTappedWithSender(const Sender& sender) {
    presentScreen(std::make_shared<PlaceholderScreen>("QuickActionVC"), sender, true);
}

void ConverterVC::kbOpenBookmarkBtnTappedWithSender(const Sender& sender) {
    presentScreen(std::make_shared<BookmarksVC>(), sender, true);
}

void ConverterVC::kbShowCamera() {
    HKModalPresentation::present(std::make_shared<PlaceholderScreen>("ScannerVC"), *this, nullptr,
                                 std::nullopt, HKModalPresentation::Variant::pageSheetOnPad);
}

void ConverterVC::apDoubleTapEnable() {
    UserDefaultsManager::setApplePencilDoubleTapActionSelected(APDoubleTap::off);
    applePencilMessageViewHide();
    std::shared_ptr<ui::View> anchor = keyboardView_->a_settingsBtn();
    presentScreen(std::make_shared<PlaceholderScreen>("TableVC"), anchor, true);
}

void ConverterVC::handleDoubleTap() {
    present(std::make_shared<PlaceholderScreen>("WidgetPreviewController"), false);
}

bool ConverterVC::presentationControllerShouldDismiss(ui::PresentationController&) {
    updateDefaultUI();
    return true;
}

void ConverterVC::presentationControllerDidDismiss(ui::PresentationController&) {}
