// Showing a detected amount and marking it in the preview, handing it to the converter, the
// currency pickers, the reading region and the problem report.
#include "app/charts/GraphFeedbackMail.hpp"
#include "app/interface-kit/FeedbackManager.hpp"
#include "app/interface-kit/InterfaceIdiom.hpp"
#include "app/pickers/CurrencyVC.hpp"
#include "app/pickers/RegionVC.hpp"
#include "app/preferences/SettingsKeys.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "app/scanner/ScannerAmountReader.hpp"
#include "app/scanner/ScannerVC.hpp"
#include "platform/foundation/Base64.hpp"
#include "platform/foundation/Console.hpp"
#include "platform/foundation/NumberFormatter.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/foundation/StringFormat.hpp"
#include "platform/foundation/StringTable.hpp"
#include "platform/ui/AlertController.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/PopoverPresentationController.hpp"
#include "platform/ui/ShapeLayer.hpp"

namespace {
// Also works as a marker: drawBoxes skips a group of exactly this colour, so boxes put in it are
// not drawn.
const graphics::Color kRed{1, 0.231, 0.188, 1};
const graphics::Color kGreen{0.204, 0.780, 0.349, 1};
} // namespace

// Makes one amount the current one. A currency read with it replaces the stored input currency
// first; without one the present currency stays. A missing number counts as 0. The number is
// stored before updateConvertedAmount runs, so the conversion can use the new value.
void ScannerVC::selectDetectedNumber(const DetectedCurrencyObject& object,
                                     const std::vector<DetectedCurrencyObject>& all) {
    if (object.currencyCode) {
        UserDefaultsManager::setInputCurrencyCode(*object.currencyCode);
        updateDefaultUI();
        auto& settings = UserDefaultsManager::shared();
        settings.setThemeModeSelected(settings.themeModeSelected());
    }
    const double number = object.number.value_or(0);
    foundation::NumberFormatter formatter;
    formatter.setNumberStyle(foundation::NumberFormatter::Style::decimal);
    if (auto l = inputNumberLbl()) l->setText(formatter.string(number).value_or(""));
    detectedInputNumber_ = number;
    updateConvertedAmount();
    if (object.boundingBox) {
        const auto& b = *object.boundingBox;
        std::vector<BoxGroup> groups{{kRed, {}},
                                     {kGreen, {vision::NormalizedRect{b.x, b.y, b.width, b.height}}}};
        std::weak_ptr<ScannerVC> weak = weakScanner();
        // The boxes are drawn in a later turn of the main loop. The task carries its own copy of
        // the groups, since the local one is gone by then, and does nothing if the scanner has
        // been released.
        foundation::RunLoop::main().post([weak, groups] {
            if (auto s = weak.lock()) s->drawBoxes(groups);
        });
    }
    if (auto c = captureView())
        c->setBackgroundColor(graphics::Color{kGreen.red, kGreen.green, kGreen.blue, 0.5});
    if (auto list = detectedNumbersView()) {
        list->setSelectedUUID(object.id());
        list->setTableObjectArray(all);
        // A list is of use only when there is a choice: one amount hides it (1 < 2), two show it.
        list->setHidden(all.size() < 2);
    }
}

// Replaces the whole set of boxes, so repeated calls do not pile up layers. The groups from
// selectDetectedNumber, an empty red one and a green one with one rectangle, give a single layer.
void ScannerVC::drawBoxes(const std::vector<BoxGroup>& groups) {
    for (const auto& layer : boxLayer_)
        layer->removeFromSuperlayer();
    boxLayer_.clear();
    for (const auto& group : groups) {
        if (group.color == kRed) continue;
        for (const auto& r : group.rects) {
            // Two conversions are needed: Vision's 0 to 1 rectangle, measured from the lower left,
            // goes through the transform into the camera's metadata space, and the preview layer
            // then turns that into its own points.
            const auto avf = visionToAVFTransform_.apply(ui::Rect{r.x, r.y, r.width, r.height});
            auto layer = std::make_shared<ui::ShapeLayer>();
            layer->setOpacity(0.5);
            layer->setBorderColor(group.color);
            layer->setBorderWidth(2);
            layer->setFrame(videoPreviewLayer_->rectForMetadataOutputRectOfInterest(avf));
            boxLayer_.push_back(layer);
            videoPreviewLayer_->insertSublayer(layer, 1);
        }
    }
}

// Without a converter to receive the amount, a tap does nothing and the scanner stays open.
void ScannerVC::handleNumberTap() {
    if (!converterTarget_) return;
    if (fromCurrencyLocale_)
        if (auto code = fromCurrencyLocale_->currencyCode()) {
            // The currency goes over before the number, so the converter already knows the
            // currency when the number arrives.
            UserDefaultsManager::setInputCurrencyCode(*code);
            converterTarget_->inputCurrencyChanged();
        }
    // Made from the stored number and not from the label, whose text is formatted for reading:
    // 1234.5 may appear there with a group separator.
    converterTarget_->setInputNumberString(ScannerAmountReader::plainDecimalText(detectedInputNumber_));
    FeedbackManager::shared().play(9);
    dismiss(true);
}

// The flag picks both the picker's mode and the code it marks as selected, so the two cannot
// disagree.
void ScannerVC::openCurrencyPicker(bool input) {
    isCurrencyVCShown_ = true;
    auto* nav = navigationController();
    if (!nav) return;
    auto picker = std::make_shared<CurrencyVC>();
    picker->setSelectionMode(input ? SelectionMode::inputCurrency : SelectionMode::outputCurrency);
    picker->setSelectedCurrencyCode(input ? fromCurrencyCode_ : toCurrencyCode_);
    picker->setDelegate(std::static_pointer_cast<ScannerVC>(selfController()));
    nav->pushViewController(picker, true);
}

void ScannerVC::inputCurrencyBtnTapped() {
    openCurrencyPicker(true);
}
void ScannerVC::outputCurrencyBtnTapped() {
    openCurrencyPicker(false);
}

// Auto takes effect at once. Choose only opens the picker, and the mode changes in
// regionSelectedWithRegion, so leaving the picker without a choice keeps the old setting.
void ScannerVC::regionBtnTapped() {
    auto* nav = navigationController();
    if (!nav) return;
    auto sheet = std::make_shared<ui::AlertController>(foundation::T("Region"), std::string(),
                                                       ui::AlertController::Style::actionSheet);
    std::weak_ptr<ScannerVC> weak = weakScanner();
    sheet->addAction(ui::AlertAction(
        foundation::T("Auto"), ui::AlertAction::Style::defaultStyle, [weak](const ui::AlertAction&) {
            auto s = weak.lock();
            if (!s) return;
            UserDefaultsManager::shared().appGroupDefaults().setBool(true, SettingsKey::isScanModeAuto);
            s->updateDefaultUI();
        }));
    sheet->addAction(ui::AlertAction(
        foundation::T("Choose"), ui::AlertAction::Style::defaultStyle, [weak](const ui::AlertAction&) {
            auto s = weak.lock();
            // Looked up again when the action fires, because the scanner may have left its
            // navigation stack while the sheet was open.
            auto* navigation = s ? s->navigationController() : nullptr;
            if (!navigation) return;
            auto picker = std::make_shared<RegionVC>();
            picker->setSelectedRegionCode(s->fromCurrencyLocale_ ? s->fromCurrencyLocale_->regionCode()
                                                                 : std::nullopt);
            picker->setDelegate(std::static_pointer_cast<ScannerVC>(s->selfController()));
            navigation->pushViewController(picker, true);
        }));
    sheet->addAction(ui::AlertAction(foundation::T("Cancel"), ui::AlertAction::Style::cancel));
    // On an iPad at regular width an action sheet appears as a popover and needs a view to point
    // at, here the region button. At compact width it stays an ordinary sheet.
    if (isPadIdiom() && traitCollection().horizontalSizeClass == ui::UserInterfaceSizeClass::regular) {
        sheet->setModalPresentationStyle(ui::ModalPresentationStyle::popover);
        if (auto popover = sheet->popoverPresentationController()) popover->setSourceView(scanRegionBtn());
    }
    nav->present(sheet, true);
}

// Both settings are written before the screen is refreshed, so the refresh can read the new
// region. The amount is converted again because another region may bring another currency.
void ScannerVC::regionSelectedWithRegion(const std::string& identifier) {
    foundation::console::print("Region - " + identifier);
    foundation::console::print("Region Setting Saved for camera !!!");
    UserDefaultsManager::shared().appGroupDefaults().setBool(false, SettingsKey::isScanModeAuto);
    UserDefaultsManager::setCameraRegionIdentifier(identifier);
    updateDefaultUI();
    updateConvertedAmount();
}

// The photo travels inside the HTML as base64 text, which turns 3 bytes into 4 characters, so a 3
// MB JPEG adds about 4 MB. The 320px width affects only how it is shown. Without a photo the body
// is just the footer.
std::string ScannerVC::reportBody() const {
    std::string photo;
    if (capturedImage_)
        photo = "<img src='data:image/jpeg;base64," +
                foundation::base64Encode(capturedImage_->jpegData(1.0)) +
                "' style='width: 320px; object-fit: cover;'>";
    return photo + GraphFeedbackMail::footer();
}

void ScannerVC::reportBtnTapped() {
    const auto address = GraphFeedbackMail::supportAddress();
    // Must be asked before a composer is made, as the system cannot show one on a device with no
    // mail set up; that case ends in the alert below.
    if (mail::MailComposeViewController::canSendMail()) {
        FeedbackManager::shared().play(0);
        auto composer = std::make_shared<mail::MailComposeViewController>();
        composer->setMailComposeDelegate(std::static_pointer_cast<ScannerVC>(selfController()));
        composer->setSubject("Varnel: " + foundation::T("Scanner Problem"));
        composer->setToRecipients({address});
        // The flag marks the body as HTML; without it the reader would see the image tag as text.
        composer->setMessageBody(reportBody(), true);
        present(composer, true);
        return;
    }
    present(GraphFeedbackMail::cannotSendMailAlert(), true);
    FeedbackManager::shared().play(3);
}

// The composer does not close itself, so it is dismissed here whether the mail was sent, saved,
// cancelled or failed.
void ScannerVC::mailComposeControllerDidFinish(mail::MailComposeViewController& controller,
                                               mail::MailComposeResult, std::optional<std::string>) {
    controller.dismiss(true);
}
