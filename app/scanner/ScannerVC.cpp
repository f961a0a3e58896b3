/*
 * Runs the scanner screen: it loads the views, asks for camera access, switches the panels between
 * live camera and result, and converts the chosen amount. The main thread owns the views, while
 * camera work goes through the session queue, whose tasks share camera_ rather than the scanner
 * itself. Access must be settled before queued camera work proceeds, so viewDidLoad places the
 * gate ahead of configureSession. Afterwards the session's running flag decides what is visible:
 * running shows the shutter, stopped shows the outcome. updateDefaultUI reloads colours, region
 * and currencies, and has to run before a conversion that depends on them.
 */
#include "app/scanner/ScannerVC.hpp"

#include "app/interface-kit/FeedbackManager.hpp"
#include "app/pickers/ScreenParts.hpp"
#include "app/preferences/ColorOperations.hpp"
#include "app/preferences/FormatterManager.hpp"
#include "app/preferences/SettingsKeys.hpp"
#include "app/preferences/ThemeManager.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "app/scanner/ScannerCameraState.hpp"
#include "app/scanner/ScannerPhotoCapture.hpp"
#include "packages/rates/KTCurrencyManager.hpp"
#include "packages/rates/KTForex.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/foundation/StringFormat.hpp"
#include "platform/foundation/StringTable.hpp"
#include "platform/graphics/GraphicsContext.hpp"
#include "platform/media/CameraAccess.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/TapGestureRecognizer.hpp"

void registerScannerInterfaceFile();

namespace {

// The shutter: a ring around a disc, drawn in one colour.
graphics::Image shutterImage(const graphics::Color& color) {
    // The 4-wide stroke is centred on its path, so an oval inset by 2 reaches the canvas edge
    // exactly. Its inner edge lies at 4 and the disc starts at 9, which leaves a gap of 5.
    return graphics::ImageRenderer({72, 72}, 3).image([&](graphics::GraphicsContext& ctx) {
        ctx.setStrokeColor(color);
        ctx.setLineWidth(4);
        ctx.stroke(graphics::Path::oval({2, 2, 68, 68}));
        ctx.setFillColor(color);
        ctx.fill(graphics::Path::oval({9, 9, 54, 54}));
    });
}

graphics::Color panelColor() {
    return ThemeManager::effectiveThemeMode() == ThemeMode::light ? graphics::Color{1, 1, 1, 1}
                                                                  : ThemeManager::darkBaseColor();
}

} // namespace

// The preview layer made here has no session; it keeps the pointer usable until viewDidLoad
// replaces it with one bound to the camera's session.
ScannerVC::ScannerVC()
    : HKModalViewContoller("ScannerVC"), fromCurrencyCode_(UserDefaultsManager::inputCurrencyCode()),
      toCurrencyCode_(UserDefaultsManager::outputCurrencyCode()),
      captureMaskLayer_(std::make_shared<CaptureMaskLayer>()),
      camera_(std::make_shared<ScannerCameraState>()),
      sessionQueue_(std::make_unique<foundation::SerialQueue>("session queue")),
      bottomToTopTransform_(ScannerGeometry::bottomToTopTransform()),
      videoPreviewLayer_(std::make_shared<CapturePreviewLayer>()) {
    registerScannerInterfaceFile();
}

ScannerVC::~ScannerVC() {
    // The camera stops with its screen; the queue runs what is queued (an access question left
    // unanswered no longer holds it), then ends.
    camera_->openAccessGate();
    // The task captures the camera state and not the scanner, which is being destroyed. Only a
    // successfully set-up session is stopped, and the observations are dropped here because they
    // belong to the session queue.
    sessionQueue_->async([camera = camera_] {
        if (camera->setupResult == SessionSetupResult::success) camera->session->stopRunning();
        camera->keyValueObservations.clear();
        camera->notificationObservations.clear();
    });
    sessionQueue_.reset();
}

SessionSetupResult ScannerVC::setupResult() const {
    return camera_->setupResult;
}
const std::shared_ptr<media::CaptureSession>& ScannerVC::session() const {
    return camera_->session;
}
const std::shared_ptr<media::PhotoOutput>& ScannerVC::photoOutput() const {
    return camera_->photoOutput;
}
std::shared_ptr<media::CaptureDevice> ScannerVC::captureDevice() const {
    return camera_->captureDevice();
}
foundation::SerialQueue& ScannerVC::sessionQueue() {
    return *sessionQueue_;
}

// Callbacks and posted tasks take this weak pointer and lock it when they run, so they neither
// keep a closed screen alive nor touch a destroyed one.
std::weak_ptr<ScannerVC> ScannerVC::weakScanner() {
    return std::static_pointer_cast<ScannerVC>(selfController());
}

void ScannerVC::viewDidLoad() {
    HKModalViewContoller::viewDidLoad();
    ui::View::animate(0.25, [this] { arrangeRows(); });
    if (auto list = detectedNumbersView())
        list->setDelegate(std::static_pointer_cast<ScannerVC>(selfController()));
    topbarTitleLabel()->setText(foundation::localizedCapitalized(foundation::T("Camera")));
    if (auto beta = topbarContainerView() ? topbarContainerView()->betaImageView() : nullptr)
        beta->setHidden(true);
    if (auto b = reportBtn()) b->setTitle("   " + foundation::T("Report a Problem") + "   ", ui::stateNormal);
    if (auto l = cameraHelpLabel()) {
        l->setText(foundation::T("Capture number to convert"));
        l->setHidden(false);
    }
    if (auto l = regionTitleLabel()) l->setText(foundation::T("Region"));
    if (auto l = inputNumberLbl()) {
        l->setUserInteractionEnabled(true);
        std::weak_ptr<ScannerVC> weak = weakScanner();
        l->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer& g) {
            if (g.state() != ui::GestureState::ended) return;
            if (auto s = weak.lock()) s->handleNumberTap();
        }));
    }
    if (auto c = captureView()) {
        c->setBackgroundColor(graphics::Color{0, 0, 0, 0.5});
        captureMaskLayer_->setBackgroundColor(graphics::Color{0, 0, 0, 0});
        // Under the even-odd rule an area enclosed by two outlines counts as outside, so a window
        // outline within an outer one leaves a clear hole in the dimming.
        captureMaskLayer_->setEvenOdd(true);
        c->layer().setMask(captureMaskLayer_);
    }
    if (auto p = previewView()) {
        videoPreviewLayer_ = std::make_shared<CapturePreviewLayer>(camera_->session);
        videoPreviewLayer_->setFrame(p->bounds());
        p->layer().addSublayer(videoPreviewLayer_);
    }
    // Camera access: asked before anything queued on the session queue runs.
    auto& access = media::CameraAccess::shared();
    switch (access.authorizationStatus()) {
    case media::AuthorizationStatus::authorized:
        break;
    case media::AuthorizationStatus::notDetermined:
        // The order matters. The gate starts open, so it must close before the wait is queued or
        // the wait would pass straight through; and it must close before access is requested, or
        // an early answer would be overwritten and the queue would stay held.
        camera_->closeAccessGate();
        sessionQueue_->async([camera = camera_] { camera->waitForAccessGate(); });
        access.requestAccess([camera = camera_](bool granted) {
            // The refusal is stored before the gate opens, so tasks released by it already see the
            // result.
            if (!granted) camera->setupResult = SessionSetupResult::notAuthorized;
            camera->openAccessGate();
        });
        break;
    default:
        // A known refusal needs no gate: the result is recorded and the queue stays free to run.
        camera_->setupResult = SessionSetupResult::notAuthorized;
    }
    if (auto v = scanOutputContainerView()) v->setHidden(true);
    // Follows the access switch so that anything it puts on the session queue lands behind the
    // gate's wait.
    configureSession();
    std::weak_ptr<ScannerVC> weak = weakScanner();
    foundation::RunLoop::main().post([weak] {
        if (auto s = weak.lock()) s->spinner()->setHidesWhenStopped(true);
    });
    if (auto l = cameraUnavailableLabel()) l->setText(foundation::T("Camera Unavailable"));
}

// With the setting on, the input row goes first and the output row last; with it off, the reverse.
// Both rows are taken out before either is put back, so the view left between them ends up at
// index 1 and the second insertion at 2 is valid.
void ScannerVC::arrangeRows() {
    auto rows = currencyContainerStackView();
    auto input = inputContainerStackView();
    auto output = outputContainerStackView();
    if (!rows || !input || !output) return;
    const bool inputAtBottom = UserDefaultsManager::shared().isInputAtBottom();
    if (auto arrow = arrowImageView())
        arrow->setImage(graphics::Image::systemImage(inputAtBottom ? "chevron.down" : "chevron.up"));
    rows->removeArrangedSubview(input.get());
    rows->removeArrangedSubview(output.get());
    rows->insertArrangedSubview(inputAtBottom ? input : output, 0);
    rows->insertArrangedSubview(inputAtBottom ? output : input, 2);
}

void ScannerVC::viewWillAppear(bool animated) {
    HKModalViewContoller::viewWillAppear(animated);
    // Coming back from a currency choice must not restart the camera, since that would replace the
    // shown result with the live view. The flag works once: it is cleared here, so the next
    // appearance starts the session again.
    if (isCurrencyVCShown_) {
        isCurrencyVCShown_ = false;
        return;
    }
    startSessionOnQueue();
}

void ScannerVC::viewDidAppear(bool animated) {
    HKModalViewContoller::viewDidAppear(animated);
    calculateRegionOfInterest();
}

void ScannerVC::viewWillDisappear(bool animated) {
    // Counterpart of the check in viewWillAppear: while the flag is set, the session is left as it
    // is.
    if (!isCurrencyVCShown_) stopSessionOnQueue();
    HKModalViewContoller::viewWillDisappear(animated);
}

void ScannerVC::viewDidLayoutSubviews() {
    HKModalViewContoller::viewDidLayoutSubviews();
    if (auto p = previewView()) videoPreviewLayer_->setFrame(p->bounds());
    std::weak_ptr<ScannerVC> weak = weakScanner();
    // Posted so that the window is worked out after this layout pass has ended, not from within
    // it.
    foundation::RunLoop::main().post([weak] {
        if (auto s = weak.lock()) s->calculateRegionOfInterest();
    });
}

void ScannerVC::applyPanelBackground() {
    if (auto bottom = bottomContainerView()) {
        auto color = panelColor();
        // Slightly see-through while the camera runs, opaque once it has stopped.
        color.alpha = camera_->session->isRunning() ? 0.9 : 1.0;
        bottom->setBackgroundColor(color);
    }
}

void ScannerVC::updateDefaultUI() {
    HKModalViewContoller::updateDefaultUI();
    if (auto image = topbarTitleImage()) {
        image->setImage(std::nullopt);
        image->setHidden(false);
    }
    if (auto title = topbarTitleLabel()) title->setHidden(false);
    if (auto other = topbarOtherBtn(), close = topbarCloseBtn(); other && close) {
        other->setTitle(std::string(), ui::stateNormal);
        close->setTitle(std::string(), ui::stateNormal);
        // A scanner that is the only screen offers the close button; otherwise the other button
        // goes back, and just one of the two is visible.
        if (isOnlyScreen(*this)) {
            other->setHidden(true);
            close->setImage(topBarSymbol("xmark"), ui::stateNormal);
            close->setHidden(false);
        } else {
            other->setImage(topBarSymbol("chevron.backward"), ui::stateNormal);
            // This method runs again after a currency change, so the earlier handler is removed
            // first; otherwise handlers would pile up and one tap would go back several times.
            if (backToken_) other->removeTarget(backToken_);
            std::weak_ptr<ScannerVC> weak = weakScanner();
            backToken_ = other->addTarget(
                [weak](ui::Control&) {
                    if (auto s = weak.lock()) s->backBtnTapped();
                },
                ui::touchUpInside);
            other->setHidden(false);
            close->setHidden(true);
        }
    }
    const auto base = ThemeManager::darkBaseColor();
    if (auto l = cameraUnavailableLabel()) {
        l->setBackgroundColor(graphics::Color{0, 0, 0, 0});
        l->setTextColor(contrastingTextColor(base));
    }
    applyPanelBackground();
    if (auto shutter = shutterBtn())
        shutter->setBackgroundImage(shutterImage(ThemeManager::tintColor()), ui::stateNormal);
    const bool light = UserDefaultsManager::shared().themeModeSelected() == 1;
    const auto buttonBackground =
        light ? ThemeManager::secondaryBackgroundColor() : ThemeManager::backgroundColor();
    for (const auto& b : allCamSettingsBtns_) {
        b->layer().setCornerRadius(8);
        b->setClipsToBounds(true);
        b->setBackgroundColor(buttonBackground);
        b->setTitleFont(bodyFont(12, graphics::FontWeight::medium, graphics::FontWeight::semibold));
        b->setTitleColor(ThemeManager::textColor(), ui::stateNormal);
    }
    if (auto r = reportBtn()) {
        r->setBackgroundColor(panelColor());
        r->layer().setBorderWidth(1);
        r->layer().setBorderColor(graphics::Color{1, 0.231, 0.188, 1});
        r->setTitleColor(graphics::Color{1, 0.231, 0.188, 1}, ui::stateNormal);
        r->setTitleFont(bodyFont(14, graphics::FontWeight::medium, graphics::FontWeight::semibold));
        r->layer().setCornerRadius(8);
    }
    toCurrencyCode_ = UserDefaultsManager::outputCurrencyCode();
    fromCurrencyCode_ = UserDefaultsManager::inputCurrencyCode();
    if (auto list = detectedNumbersView()) {
        list->setBackgroundColor(buttonBackground);
        list->dividerView()->setBackgroundColor(ThemeManager::elevatedBackgroundColor());
        list->dividerViewTop()->setBackgroundColor(ThemeManager::elevatedBackgroundColor());
    }
    if (auto reset = scanResetBtn()) reset->setTitle(foundation::T("Reset"), ui::stateNormal);
    // The reading region.
    std::optional<std::string> regionTitle;
    // Automatic mode keeps the input currency from the settings and no locale. Otherwise the
    // stored region, or the device's own locale if none is stored, supplies the currency: "en_US"
    // gives USD and the title "United States" on an English device. The override needs region,
    // name and currency together; if one is missing, the settings' currency stays and the title
    // falls back to "Auto".
    if (UserDefaultsManager::isScanModeAuto()) {
        fromCurrencyLocale_.reset();
    } else {
        auto stored = UserDefaultsManager::shared().appGroupDefaults().stringForKey(
            SettingsKey::cameraRegionIdentifier);
        fromCurrencyLocale_ = foundation::Locale(stored.value_or(foundation::Locale::current().identifier()));
        auto region = fromCurrencyLocale_->regionCode();
        auto name =
            region ? foundation::Locale::current().localizedStringForRegionCode(*region) : std::nullopt;
        auto currency = fromCurrencyLocale_->currencyCode();
        if (region && name && currency) {
            fromCurrencyCode_ = *currency;
            regionTitle = *name;
        }
    }
    if (auto b = scanRegionBtn()) b->setTitle(regionTitle.value_or(foundation::T("Auto")), ui::stateNormal);
    for (const auto& l : {cameraHelpLabel(), regionTitleLabel()})
        if (l) l->setTextColor(ThemeManager::contrastTextColor());
    // Looked up only now because the region step above may have replaced the input currency.
    const auto input = KTCurrencyManager::shared().getCurrencyObject(fromCurrencyCode_);
    const auto output = KTCurrencyManager::shared().getCurrencyObject(toCurrencyCode_);
    if (auto l = inputNumberLbl()) {
        l->setFont(ThemeManager::mediumFont(23, false));
        l->setTextColor(ThemeManager::textColor());
    }
    if (auto l = outputNumberLbl()) {
        l->setFont(ThemeManager::boldAmountFont(40, false));
        l->setTextColor(ThemeManager::accentColor());
    }
    const auto codeFont = bodyFont(22, graphics::FontWeight::medium, graphics::FontWeight::semibold);
    if (auto b = inputCurrencyCodeBtn()) {
        b->setTitleFont(codeFont);
        b->setTitleColor(ThemeManager::textColor(), ui::stateNormal);
        b->setTitle(input.code, ui::stateNormal);
    }
    if (auto b = outputCurrencyCodeBtn()) {
        b->setTitleFont(codeFont);
        b->setTitleColor(ThemeManager::accentColor(), ui::stateNormal);
        b->setTitle(output.code, ui::stateNormal);
    }
    if (auto arrow = arrowImageView()) arrow->setTintColor(ThemeManager::secondaryTextColor());
}

void ScannerVC::updateConvertedAmount() {
    auto rates = KTCurrencyManager::shared().forex()->latestExchangeData();
    if (!rates) return;
    auto rate = rates->getExchangeRate(fromCurrencyCode_, toCurrencyCode_);
    if (!rate) return;
    const double result = detectedInputNumber_ * *rate;
    auto label = outputNumberLbl();
    if (!label) return;
    label->setOutputFormatter(FormatterManager::currencyFormatter(result, toCurrencyCode_, false, false,
                                                                  KTCurrencyDecimal::auto_, false, true));
    label->setOutputCurrencyCode(toCurrencyCode_);
    label->setResultAsDouble(result);
    label->updateResultText();
}

void ScannerVC::resetBtnTapped() {
    resetScan();
}

// Returns to the live camera. The work is posted to the main run loop, so the old result is still
// in place when this call returns.
void ScannerVC::resetScan() {
    std::weak_ptr<ScannerVC> weak = weakScanner();
    foundation::RunLoop::main().post([weak] {
        auto s = weak.lock();
        if (!s) return;
        s->allDetectedObjects_.clear();
        if (auto list = s->detectedNumbersView()) list->setTableObjectArray({});
        // Each box is detached before the vector is cleared; dropping only the vector's pointers
        // would leave the boxes drawn, as their parent layer holds them too.
        for (const auto& layer : s->boxLayer_)
            layer->removeFromSuperlayer();
        s->boxLayer_.clear();
        if (!s->camera_->session->isRunning()) s->camera_->session->startRunning();
        if (auto c = s->captureView()) c->setBackgroundColor(graphics::Color{0, 0, 0, 0.5});
        s->updateCaptureMask();
        s->numberTracker_.reset();
        FeedbackManager::shared().play(10);
    });
}

void ScannerVC::backBtnTapped() {
    FeedbackManager::shared().play(9);
    if (auto* nav = navigationController()) nav->popViewController(true);
}

// Switches the screen between live view and result whenever the running flag changes. Starting
// resets the status to detecting and removes the old photo; stopping leaves the status alone, so
// the outcome of the recognition must be stored before this runs with false.
void ScannerVC::sessionRunningChanged(bool running) {
    if (running) {
        detectionResult_ = DetectionStatus::detecting;
        videoPreviewLayer_->refreshFrame();
        if (auto photo = photoImageView()) photo->setImage(std::nullopt);
    }
    if (auto b = shutterBtn()) b->setEnabled(running);
    if (auto v = scanOutputContainerView()) v->setHidden(running);
    if (auto v = scanResetContainerView()) v->setHidden(running);
    if (auto v = shutterContainerView()) v->setHidden(!running);
    // The list is there for choosing between amounts, so it appears only when stopped with two or
    // more; a single amount needs no choice.
    if (auto list = detectedNumbersView()) list->setHidden(running || allDetectedObjects_.size() < 2);
    if (auto bottom = bottomContainerView()) bottom->setBackgroundColor(panelColor());
    const auto currencies = currencyContainerView();
    const auto report = reportBtn();
    if (currencies && report) {
        // Success shows the currency rows and failure the report button. A session that stops
        // while still detecting, for instance because the screen closes, shows neither.
        switch (detectionResult_) {
        case DetectionStatus::success:
            currencies->setHidden(false);
            report->setHidden(true);
            break;
        case DetectionStatus::detecting:
            currencies->setHidden(true);
            report->setHidden(true);
            break;
        case DetectionStatus::failed:
            currencies->setHidden(true);
            report->setHidden(false);
            break;
        }
    }
}

void ScannerVC::didSelectDetectedNumber(int index) {
    // Rejects an index that no longer fits, such as a tap that arrives after a reset has emptied
    // the list.
    if (index < 0 || index >= static_cast<int>(allDetectedObjects_.size())) return;
    // A copy, so that both arguments stay valid even if the member list changes during the
    // selection.
    const auto all = allDetectedObjects_;
    selectDetectedNumber(all[static_cast<std::size_t>(index)], all);
}

void ScannerVC::currencyVCSelectionChanged() {
    // Set before anything else so that the scanner's next appearance leaves the session and the
    // found amounts alone.
    isCurrencyVCShown_ = true;
    auto& settings = UserDefaultsManager::shared();
    settings.setThemeModeSelected(settings.themeModeSelected());
    // Must come before the conversion, because it reloads both currency codes; in the other order
    // the amount would be converted with the old pair. The detected number itself is kept, so no
    // new photo is needed.
    updateDefaultUI();
    updateConvertedAmount();
}
