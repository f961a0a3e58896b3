// What the scanner shows around a photo: the photo being taken, and the amounts read from it or
// the failed state.
#include "app/interface-kit/FeedbackManager.hpp"
#include "app/scanner/ScannerCameraState.hpp"
#include "app/scanner/ScannerVC.hpp"
#include "platform/foundation/Console.hpp"
#include "platform/foundation/StringTable.hpp"

// Stops the session first, then clears the earlier photo and blinks the live layer from dark to
// full as the sign of a shot. The spinner runs until handleRecognizedText stops it.
void ScannerVC::photoWillBeCaptured() {
    camera_->session->stopRunning();
    if (spinner_) spinner_->startAnimating();
    if (auto photo = photoImageView()) photo->setImage(std::nullopt);
    auto layer = videoPreviewLayer_;
    layer->setOpacity(0);
    ui::BasicAnimation fade;
    fade.keyPath = "opacity";
    fade.fromValue = 0;
    fade.toValue = 1;
    fade.duration = 0.25;
    layer->addAnimation(fade, "opacity");
    // The animation changes only what is drawn. After its 0.25 seconds the layer shows its own
    // opacity again, so that must be 1 by then or the preview would go dark.
    layer->setOpacity(1);
}

// An empty list means failure. A missing image leaves capturedImage_ as it was.
void ScannerVC::handleRecognizedText(const std::optional<graphics::Image>& image,
                                     const std::vector<DetectedCurrencyObject>& found) {
    if (image) capturedImage_ = image;
    allDetectedObjects_ = found;
    if (!allDetectedObjects_.empty()) {
        // The copy keeps the references passed on valid even if the member changes during the
        // call.
        const auto all = allDetectedObjects_;
        selectDetectedNumber(all.front(), all);
        detectionResult_ = DetectionStatus::success;
        if (auto l = cameraHelpLabel()) l->setHidden(true);
        FeedbackManager::shared().play(14);
    } else {
        foundation::console::print("Not Detected");
        if (auto c = captureView()) c->setBackgroundColor(graphics::Color{1, 0.231, 0.188, 0.5});
        if (auto l = inputNumberLbl()) l->setText(foundation::T("N/A"));
        if (auto l = outputNumberLbl()) {
            l->setResultAsDouble(std::nullopt);
            l->setText(foundation::T("N/A"));
        }
        detectionResult_ = DetectionStatus::failed;
        FeedbackManager::shared().play(3);
    }
    if (spinner_) spinner_->stopAnimating();
    // The panels follow the outcome (the session stopped before the outcome was known).
    if (!camera_->session->isRunning()) sessionRunningChanged(false);
}

// Takes the same path as a photo without amounts, so the spinner and panels are handled there too.
void ScannerVC::recognitionFailed(const std::string& diagnostic) {
    foundation::console::print(diagnostic);
    handleRecognizedText(std::nullopt, {});
}
