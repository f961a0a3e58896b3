// The scanner's camera: access, session configuration, start and stop with the screen,
// interruptions, the capture window and its transforms, focus on tap and the photo request.
#include "app/interface-kit/FeedbackManager.hpp"
#include "app/interface-kit/InterfaceIdiom.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "app/scanner/ScannerCameraState.hpp"
#include "app/scanner/ScannerPhotoCapture.hpp"
#include "app/scanner/ScannerVC.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/foundation/StringTable.hpp"
#include "platform/media/CameraDevices.hpp"
#include "platform/store/URLOpener.hpp"
#include "platform/ui/AlertController.hpp"
#include "platform/ui/PopoverPresentationController.hpp"

namespace {

// The weak reference is locked on the main thread when the job runs, not when it is posted, so a
// scanner that closes in between simply drops the work. The lock also keeps the scanner alive
// until the work returns.
void onMain(std::weak_ptr<ScannerVC> weak, std::function<void(ScannerVC&)> work) {
    foundation::RunLoop::main().post([weak = std::move(weak), work = std::move(work)] {
        if (auto s = weak.lock()) work(*s);
    });
}

void fadeIn(const std::shared_ptr<ui::View>& view) {
    if (!view) return;
    // Alpha goes to zero before the view is unhidden, so it does not flash at full strength before
    // the animation starts.
    view->setAlpha(0);
    view->setHidden(false);
    ui::View::animate(0.25, [view] { view->setAlpha(1); });
}

// The view is hidden only in the completion block, because hiding it at once would cut the fade
// short. A view that is already hidden is left alone, so this can be called for both interruption
// views without knowing which one was shown.
void fadeOut(const std::shared_ptr<ui::View>& view) {
    if (!view || view->isHidden()) return;
    ui::View::animate(
        0.25, [view] { view->setAlpha(0); }, [view](bool) { view->setHidden(true); });
}

} // namespace

void ScannerVC::configureSession() {
    sessionQueue_->async([camera = camera_, weak = weakScanner()] { configureSessionOn(camera, weak); });
}

void ScannerVC::configurePhotoOutput() {
    sessionQueue_->async([camera = camera_, weak = weakScanner()] { configurePhotoOutputOn(camera, weak); });
}

// Runs on the session queue and gets the scanner only as a weak reference, for the main-thread
// steps. If an earlier step has already set a result other than success, such as denied access,
// the session is not touched.
void ScannerVC::configureSessionOn(const std::shared_ptr<ScannerCameraState>& camera,
                                   std::weak_ptr<ScannerVC> weak) {
    if (camera->setupResult != SessionSetupResult::success) return;
    auto& session = *camera->session;
    // Opens a batch of changes that must be closed by a commit on each path. The failures below
    // commit through `fail`; the successful path leaves the batch open and configurePhotoOutputOn
    // commits it, so input and output take effect together.
    session.beginConfiguration();
    const auto fail = [&] {
        camera->setupResult = SessionSetupResult::configurationFailed;
        session.commitConfiguration();
    };
    auto device = media::CameraDevices::shared().backWideAngleCamera();
    if (!device) return fail();
    camera->setCaptureDevice(device);
    // Zoom and focus range may be changed only while the device lock is held, and the lock is
    // released before the input is made.
    if (!device->lockForConfiguration()) return fail();
    device->setVideoZoomFactor(2);
    device->setAutoFocusRangeRestriction(media::AutoFocusRangeRestriction::near);
    device->unlockForConfiguration();
    auto input = media::CaptureDeviceInput::make(device);
    if (!input || !session.canAddInput(*input)) return fail();
    session.addInput(input);
    camera->setVideoDeviceInput(input);
    // The preview layer belongs to the screen, so its orientation is set on the main thread even
    // though the input is added on the session queue.
    onMain(weak, [](ScannerVC& s) {
        s.videoPreviewLayer()->setVideoOrientation(media::VideoOrientation::portrait);
    });
    session.setSessionPreset(media::SessionPreset::photo);
    configurePhotoOutputOn(camera, weak);
}

void ScannerVC::configurePhotoOutputOn(const std::shared_ptr<ScannerCameraState>& camera,
                                       std::weak_ptr<ScannerVC> weak) {
    auto& session = *camera->session;
    session.setSessionPreset(media::SessionPreset::photo);
    auto& output = *camera->photoOutput;
    // A refused output is recorded in `setupResult`, which startSessionOnQueue reads later to show
    // an alert instead of starting. The shutter panel is not revealed on this path.
    if (!session.canAddOutput(output)) {
        camera->setupResult = SessionSetupResult::configurationFailed;
        session.commitConfiguration();
        return;
    }
    session.addOutput(camera->photoOutput);
    // High resolution and the top quality level have to be allowed on the output before a photo
    // may ask for them; shutterBtnTapped requests high resolution for each photo, so the two
    // places must agree.
    output.setHighResolutionCaptureEnabled(true);
    output.setLivePhotoCaptureEnabled(false);
    output.setDepthDataDeliveryEnabled(false);
    output.setPortraitEffectsMatteDeliveryEnabled(false);
    output.setMaxPhotoQualityPrioritization(media::PhotoQualityPrioritization::quality);
    onMain(weak, [](ScannerVC& s) {
        if (auto v = s.shutterContainerView()) v->setHidden(false);
    });
    session.commitConfiguration();
    // Boxes drawn for an earlier photo are removed and the capture view goes back to
    // half-transparent black, ready for a live preview.
    onMain(weak, [](ScannerVC& s) {
        for (const auto& layer : s.boxLayer_)
            layer->removeFromSuperlayer();
        s.boxLayer_.clear();
        if (auto c = s.captureView()) c->setBackgroundColor(graphics::Color{0, 0, 0, 0.5});
    });
}

// The result is read on the session queue, so configuration queued earlier has finished and its
// outcome is known by then.
void ScannerVC::startSessionOnQueue() {
    sessionQueue_->async([camera = camera_, weak = weakScanner()] {
        switch (camera->setupResult.load()) {
        case SessionSetupResult::success:
            // Order matters here. The two main-thread jobs run in turn: the first registers the
            // observers and queues the storing of their tokens, the second queues startRunning
            // behind that. The observers are therefore in place before the session starts, and the
            // change to running reaches sessionRunningChanged. If the scanner has gone, neither
            // job runs and the camera is not started.
            onMain(weak, [](ScannerVC& s) { s.addObservers(); });
            onMain(weak, [camera](ScannerVC& s) {
                s.sessionQueue().async([camera] { camera->session->startRunning(); });
            });
            break;
        case SessionSetupResult::notAuthorized:
        case SessionSetupResult::configurationFailed:
            onMain(weak, [result = camera->setupResult.load()](ScannerVC& s) { s.showCameraAlert(result); });
            break;
        }
    });
}

// Captures the camera state but not the scanner, so the session is still stopped when the screen
// is released before this task runs. Dropping the tokens afterwards ends the observations.
void ScannerVC::stopSessionOnQueue() {
    sessionQueue_->async([camera = camera_] {
        if (camera->setupResult != SessionSetupResult::success) return;
        camera->session->stopRunning();
        camera->keyValueObservations.clear();
        camera->notificationObservations.clear();
    });
}

void ScannerVC::addObservers() {
    // Made here (the observers need the scanner), kept and released on the session queue.
    std::weak_ptr<ScannerVC> weak = weakScanner();
    auto running = camera_->session->observeRunning(
        [weak](bool value) { onMain(weak, [value](ScannerVC& s) { s.sessionRunningChanged(value); }); });
    auto& center = foundation::NotificationCenter::defaultCenter();
    // Passing the session as sender limits both notifications to this scanner's own session.
    const void* sender = camera_->session.get();
    auto interrupted = center.addObserver(
        media::CaptureSession::wasInterruptedNotification, sender, [weak](const foundation::Notification& n) {
            // The notification is copied into the job, since the reference is good only during the
            // callback while the job runs later.
            onMain(weak, [n](ScannerVC& s) { s.sessionWasInterruptedWithNotification(n); });
        });
    auto ended = center.addObserver(
        media::CaptureSession::interruptionEndedNotification, sender,
        [weak](const foundation::Notification& n) {
            onMain(weak, [n](ScannerVC& s) { s.sessionInterruptionEndedWithNotification(n); });
        });
    // A video camera's new frames refresh the preview while the session runs (still photos
    // announce none).
    foundation::ObservationToken frames;
    if (auto device = camera_->captureDevice())
        frames = device->observeFrames([weak] {
            onMain(weak, [](ScannerVC& s) {
                // The running state is checked again on the main thread, because a frame announced
                // just before a stop may arrive after it and would then refresh a preview that
                // should stay still.
                if (s.camera_->session->isRunning()) s.videoPreviewLayer()->refreshFrame();
            });
        });
    // The positions are a contract with the task below: 0 is the running state, 1 the
    // interruption, 2 its end and 3 the frames, which is an empty token when there is no device.
    // The shared vector lets the closure be copied while the tokens themselves are moved.
    auto tokens = std::make_shared<std::vector<foundation::ObservationToken>>();
    tokens->push_back(std::move(running));
    tokens->push_back(std::move(interrupted));
    tokens->push_back(std::move(ended));
    tokens->push_back(std::move(frames));
    sessionQueue_->async([camera = camera_, tokens] {
        camera->keyValueObservations.push_back(std::move((*tokens)[0]));
        camera->keyValueObservations.push_back(std::move((*tokens)[3]));
        camera->notificationObservations.push_back(std::move((*tokens)[1]));
        camera->notificationObservations.push_back(std::move((*tokens)[2]));
    });
}

// Clearing on the session queue keeps the token lists confined to one thread and places the
// removal after any storing already queued by addObservers. The session itself keeps its running
// state.
void ScannerVC::removeObservers() {
    sessionQueue_->async([camera = camera_] {
        camera->notificationObservations.clear();
        camera->keyValueObservations.clear();
    });
}

// A notification without user info, without a reason or with a reason that is not an integer
// changes nothing. When another client holds the camera the user can try again, so the resume
// button appears; when several apps share the screen only the label does. Other reasons show
// neither.
void ScannerVC::sessionWasInterruptedWithNotification(const foundation::Notification& notification) {
    if (!notification.userInfo) return;
    auto found = notification.userInfo->find(media::CaptureSession::interruptionReasonKey);
    if (found == notification.userInfo->end()) return;
    auto reason = found->second.integerValue();
    if (!reason) return;
    if (*reason == static_cast<int>(media::InterruptionReason::videoDeviceInUseByAnotherClient))
        fadeIn(resumeButton());
    else if (*reason ==
             static_cast<int>(media::InterruptionReason::videoDeviceNotAvailableWithMultipleForegroundApps))
        fadeIn(cameraUnavailableLabel());
}

void ScannerVC::sessionInterruptionEndedWithNotification(const foundation::Notification&) {
    fadeOut(resumeButton());
    fadeOut(cameraUnavailableLabel());
}

// The start is made on the session queue because it can block. Whether it worked is read straight
// after it and carried to the main thread as a plain value. The button is hidden only on success,
// so after a failure the user can close the alert and try again.
void ScannerVC::resumeInterruptedSession() {
    sessionQueue_->async([camera = camera_, weak = weakScanner()] {
        camera->session->startRunning();
        const bool running = camera->session->isRunning();
        onMain(weak, [running](ScannerVC& s) {
            if (running) {
                if (auto b = s.resumeButton()) b->setHidden(true);
            } else {
                auto alert = std::make_shared<ui::AlertController>(
                    "Camera", foundation::T("Unable to resume"), ui::AlertController::Style::alert);
                alert->addAction(ui::AlertAction(foundation::T("OK"), ui::AlertAction::Style::cancel));
                s.present(alert, true);
            }
        });
    });
}

void ScannerVC::showCameraAlert(SessionSetupResult result) {
    if (result == SessionSetupResult::success) return;
    const bool denied = result == SessionSetupResult::notAuthorized;
    auto alert = std::make_shared<ui::AlertController>(
        "Varnel",
        foundation::T(denied
                          ? "Varnel doesn't have permission to use the camera, please change privacy settings"
                          : "Unable to capture media"),
        ui::AlertController::Style::alert);
    alert->addAction(ui::AlertAction(foundation::T("OK"), ui::AlertAction::Style::cancel));
    // Only denied access gets the second button, since that is the case the user can change in the
    // system settings.
    if (denied)
        alert->addAction(ui::AlertAction(
            foundation::T("Settings"), ui::AlertAction::Style::defaultStyle,
            [](const ui::AlertAction&) { store::URLOpener::shared().openURL("app-settings:"); }));
    present(alert, true);
}

// The window depends on the device kind, on whether the scanner or its navigation controller is in
// a popover, and on the full-screen preference. The transforms are rebuilt straight after it
// because they derive from it; the mask is posted, so it is drawn on a later turn of the main loop
// with both already updated.
void ScannerVC::calculateRegionOfInterest() {
    const bool pad = isPadIdiom();
    const bool popover = popoverPresentationController() != nullptr ||
                         (navigationController() && navigationController()->popoverPresentationController());
    regionOfInterest_ =
        ScannerGeometry::regionOfInterest(pad, popover, UserDefaultsManager::isShowModalFullscreen());
    setupOrientationAndTransform();
    std::weak_ptr<ScannerVC> weak = weakScanner();
    onMain(weak, [](ScannerVC& s) { s.updateCaptureMask(); });
}

void ScannerVC::setupOrientationAndTransform() {
    roiToGlobalTransform_ = ScannerGeometry::roiToGlobalTransform(regionOfInterest_);
    uiRotationTransform_ = ScannerGeometry::uiRotationTransform(currentOrientation_);
    // Concatenation order is significant: a point in the window is first placed in the whole
    // image, then passed through the bottom-to-top step, then through the rotation for the current
    // orientation.
    visionToAVFTransform_ =
        roiToGlobalTransform_.concatenating(bottomToTopTransform_).concatenating(uiRotationTransform_);
}

void ScannerVC::updateCaptureMask() {
    auto capture = captureView();
    if (!capture) return;
    // The region is already expressed in whole-image coordinates, so the window-to-image step used
    // in `visionToAVFTransform_` is left out here; including it would apply the region twice.
    const auto transform = bottomToTopTransform_.concatenating(uiRotationTransform_);
    const ui::Rect roi{regionOfInterest_.x, regionOfInterest_.y, regionOfInterest_.width,
                       regionOfInterest_.height};
    auto window = videoPreviewLayer_->rectForMetadataOutputRectOfInterest(transform.apply(roi));
    // The preview fills the capture view, so the preview's points are the capture view's.
    graphics::Path path = graphics::Path::rect(capture->bounds());
    path.append(graphics::Path::roundedRect(window, 20));
    captureMaskLayer_->setFrame(capture->bounds());
    captureMaskLayer_->setPath(path);
}

// An orientation with no video counterpart is ignored and the previous one stays in force.
// Otherwise the new value must be stored before the region is recalculated, because the rotation
// transform is built from it.
void ScannerVC::setCurrentOrientation(DeviceOrientation orientation) {
    auto video = ScannerGeometry::videoOrientation(orientation);
    if (!video) return;
    currentOrientation_ = orientation;
    if (videoPreviewLayer_->hasConnection()) videoPreviewLayer_->setVideoOrientation(*video);
    calculateRegionOfInterest();
}

void ScannerVC::viewWillTransitionToSize(ui::Size size, ui::TransitionCoordinator& coordinator) {
    HKModalViewContoller::viewWillTransitionToSize(size, coordinator);
    // The device's orientation as the window's shape tells it (no sensor here).
    setCurrentOrientation(size.width > size.height ? DeviceOrientation::landscapeLeft
                                                   : DeviceOrientation::portrait);
}

void ScannerVC::handleTap(ui::Point point) {
    // A stopped session means there is no live picture to focus, so the tap starts a new scan
    // instead.
    if (!camera_->session->isRunning()) {
        resetScan();
        FeedbackManager::shared().play(14);
        return;
    }
    auto preview = previewView();
    auto device = camera_->captureDevice();
    // The size check guards the divisions below. The focus point is a fraction of the preview: in
    // a view of 400 by 800, a tap at (100, 600) becomes (0.25, 0.75).
    if (preview && device && preview->bounds().width() > 0 && preview->bounds().height() > 0) {
        const graphics::Point p{point.x / preview->bounds().width(), point.y / preview->bounds().height()};
        // The lock is tried last, so it is taken only when focusing is supported and is always
        // released at the end of this block. Exposure is optional and shares the same lock.
        if (device->isFocusModeSupported(media::FocusMode::autoFocus) &&
            device->isFocusPointOfInterestSupported() && device->lockForConfiguration()) {
            device->setFocusMode(media::FocusMode::autoFocus);
            device->setFocusPointOfInterest(p);
            if (device->isExposureModeSupported(media::ExposureMode::autoExpose) &&
                device->isExposurePointOfInterestSupported()) {
                device->setExposureMode(media::ExposureMode::autoExpose);
                device->setExposurePointOfInterest(p);
            }
            device->unlockForConfiguration();
        }
    }
    FeedbackManager::shared().play(0);
}

void ScannerVC::shutterBtnTapped() {
    FeedbackManager::shared().play(0);
    // Without a connection there is no camera to take the photo: nothing is asked for.
    auto orientation = videoPreviewLayer_->videoOrientation();
    if (!orientation) return;
    // The capture object is made on the first shot and reused; the scanner owns it, and it gets
    // only a weak reference back, so the two do not keep each other alive.
    if (!photoCapture_) photoCapture_ = std::make_shared<ScannerPhotoCapture>(weakScanner());
    // The settings and the region are copied here on the main thread, so recognition on another
    // queue works from the values at the moment of the tap and need not read the screen's state.
    ScannerAmountReader::Settings settings;
    settings.fromCurrencyCode = fromCurrencyCode_;
    settings.fromCurrencyLocale = fromCurrencyLocale_;
    settings.favouriteCurrencies = UserDefaultsManager::favouriteCurrencies();
    settings.isScanModeAuto = UserDefaultsManager::isScanModeAuto();
    photoCapture_->setRequest({regionOfInterest_, std::move(settings)});
    sessionQueue_->async([camera = camera_, capture = std::weak_ptr<ScannerPhotoCapture>(photoCapture_),
                          orientation = *orientation] {
        auto& output = *camera->photoOutput;
        if (output.hasVideoConnection()) output.setVideoOrientation(orientation);
        media::PhotoSettings photoSettings;
        photoSettings.photoQualityPrioritization = media::PhotoQualityPrioritization::quality;
        const auto formats = output.availablePhotoPixelFormatTypes();
        const auto codecs = output.availablePhotoCodecTypes();
        // BGRA pixels are preferred, then the hvc1 codec, and with neither the default format
        // stays. Assigning fresh settings clears the earlier fields, so flash, resolution and
        // preview format are set after this choice.
        if (std::find(formats.begin(), formats.end(), "BGRA") != formats.end()) {
            photoSettings = {};
            photoSettings.pixelFormatType = "BGRA";
        } else if (std::find(codecs.begin(), codecs.end(), "hvc1") != codecs.end()) {
            photoSettings = {};
            photoSettings.codecType = "hvc1";
        }
        photoSettings.flashMode = media::FlashMode::off;
        photoSettings.isHighResolutionPhotoEnabled = true;
        if (auto previews = media::PhotoSettings::availablePreviewPhotoPixelFormatTypes(); !previews.empty())
            photoSettings.previewPixelFormatType = previews.front();
        output.capturePhoto(photoSettings, capture);
    });
    // These run at once, without waiting for the queued photo. Disabling the shutter keeps a
    // second tap from replacing the request while the first photo is pending.
    if (spinner_) spinner_->startAnimating();
    if (auto b = shutterBtn()) b->setEnabled(false);
}
