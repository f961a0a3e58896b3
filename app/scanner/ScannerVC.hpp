#pragma once
// The camera scanner: a live preview with a dimmed overlay and a clear capture window, a shutter,
// and a bottom panel with the amount read from the photo converted from the input to the output
// currency, the list of the other amounts found, and buttons for the reading region, a new scan
// and a problem report. A tap on the amount hands it to the converter and closes the scanner.
//
// Threads: the screen lives on the main thread. The camera session is configured, started and
// stopped on `sessionQueue` (the scan reset and the photo stop run on the main thread); the photo
// is recognised on the photo output's delivery queue. Work off the main thread touches only the
// camera objects (held by shared pointers of their own) and posts every change of the screen to
// the main run loop with a weak reference, so a scanner closed meanwhile is left alone.
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/detected-numbers/DetectedNumbersView.hpp"
#include "app/detected-numbers/DetectedNumbersViewDelegate.hpp"
#include "app/interface-kit/HKLabelWithShrinkingText.hpp"
#include "app/interface-kit/HKModalViewContoller.hpp"
#include "app/interface-kit/KT3DTouchButton.hpp"
#include "app/pickers/CurrencyVCDelegate.hpp"
#include "app/pickers/RegionVCDelegate.hpp"
#include "app/scanner/CaptureMaskLayer.hpp"
#include "app/scanner/CapturePreviewLayer.hpp"
#include "app/scanner/PreviewView.hpp"
#include "app/scanner/ScannerConverterTarget.hpp"
#include "app/scanner/ScannerGeometry.hpp"
#include "app/scanner/ScannerStatus.hpp"
#include "app/scanner/StringTracker.hpp"
#include "packages/detector/DetectedCurrencyObject.hpp"
#include "platform/foundation/Locale.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/foundation/Observable.hpp"
#include "platform/foundation/SerialQueue.hpp"
#include "platform/mail/MailComposeViewController.hpp"
#include "platform/media/CapturePhoto.hpp"
#include "platform/media/CaptureSession.hpp"
#include "platform/ui/ActivityIndicatorView.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/StackView.hpp"
#include "platform/vision/RecognizedTextObservation.hpp"

class ScannerCameraState;
class ScannerPhotoCapture;

class ScannerVC : public HKModalViewContoller,
                  public DetectedNumbersViewDelegate,
                  public CurrencyVCDelegate,
                  public RegionVCDelegate,
                  public mail::MailComposeViewControllerDelegate {
  public:
    ScannerVC();
    ~ScannerVC() override;

    // Outlets of the interface file "ScannerVC".
    std::shared_ptr<PreviewView> previewView() const { return previewView_.lock(); }
    std::shared_ptr<ui::View> captureView() const { return captureView_.lock(); }
    std::shared_ptr<ui::View> bottomContainerView() const { return bottomContainerView_.lock(); }
    std::shared_ptr<ui::View> shutterContainerView() const { return shutterContainerView_.lock(); }
    std::shared_ptr<ui::View> currencyContainerView() const { return currencyContainerView_.lock(); }
    std::shared_ptr<ui::StackView> currencyContainerStackView() const {
        return currencyContainerStackView_.lock();
    }
    std::shared_ptr<ui::StackView> inputContainerStackView() const { return inputContainerStackView_.lock(); }
    std::shared_ptr<ui::StackView> outputContainerStackView() const {
        return outputContainerStackView_.lock();
    }
    std::shared_ptr<ui::StackView> scanResetContainerView() const { return scanResetContainerView_.lock(); }
    std::shared_ptr<ui::StackView> scanOutputContainerView() const { return scanOutputContainerView_.lock(); }
    std::shared_ptr<ui::Button> shutterBtn() const { return shutterBtn_.lock(); }
    std::shared_ptr<ui::ImageView> photoImageView() const { return photoImageView_.lock(); }
    std::shared_ptr<ui::Label> cameraUnavailableLabel() const { return cameraUnavailableLabel_.lock(); }
    std::shared_ptr<KT3DTouchButton> resumeButton() const { return resumeButton_.lock(); }
    std::shared_ptr<ui::Label> cameraHelpLabel() const { return cameraHelpLabel_.lock(); }
    std::shared_ptr<ui::Label> regionTitleLabel() const { return regionTitleLabel_.lock(); }
    std::shared_ptr<ui::Label> inputNumberLbl() const { return inputNumberLbl_.lock(); }
    std::shared_ptr<HKLabelWithShrinkingText> outputNumberLbl() const { return outputNumberLbl_.lock(); }
    std::shared_ptr<KT3DTouchButton> outputCurrencyCodeBtn() const { return outputCurrencyCodeBtn_.lock(); }
    std::shared_ptr<KT3DTouchButton> inputCurrencyCodeBtn() const { return inputCurrencyCodeBtn_.lock(); }
    std::shared_ptr<KT3DTouchButton> scanResetBtn() const { return scanResetBtn_.lock(); }
    std::shared_ptr<KT3DTouchButton> scanRegionBtn() const { return scanRegionBtn_.lock(); }
    std::shared_ptr<KT3DTouchButton> reportBtn() const { return reportBtn_.lock(); }
    std::shared_ptr<ui::ImageView> arrowImageView() const { return arrowImageView_.lock(); }
    const std::vector<std::shared_ptr<KT3DTouchButton>>& allCamSettingsBtns() const {
        return allCamSettingsBtns_;
    }
    const std::shared_ptr<ui::ActivityIndicatorView>& spinner() const { return spinner_; }
    std::shared_ptr<DetectedNumbersView> detectedNumbersView() const { return detectedNumbersView_.lock(); }

    // State.
    double detectedInputNumber() const { return detectedInputNumber_; }
    const std::optional<foundation::Locale>& fromCurrencyLocale() const { return fromCurrencyLocale_; }
    const std::string& fromCurrencyCode() const { return fromCurrencyCode_; }
    const std::string& toCurrencyCode() const { return toCurrencyCode_; }
    const std::vector<std::shared_ptr<ui::Layer>>& boxLayer() const { return boxLayer_; }
    const std::shared_ptr<CaptureMaskLayer>& captureMaskLayer() const { return captureMaskLayer_; }
    SessionSetupResult setupResult() const;
    DetectionStatus detectionResult() const { return detectionResult_; }
    const std::shared_ptr<media::CaptureSession>& session() const;
    const std::shared_ptr<media::PhotoOutput>& photoOutput() const;
    std::shared_ptr<media::CaptureDevice> captureDevice() const;
    foundation::SerialQueue& sessionQueue();
    const vision::NormalizedRect& regionOfInterest() const { return regionOfInterest_; }
    DeviceOrientation currentOrientation() const { return currentOrientation_; }
    const graphics::AffineTransform& uiRotationTransform() const { return uiRotationTransform_; }
    const graphics::AffineTransform& bottomToTopTransform() const { return bottomToTopTransform_; }
    const graphics::AffineTransform& roiToGlobalTransform() const { return roiToGlobalTransform_; }
    const graphics::AffineTransform& visionToAVFTransform() const { return visionToAVFTransform_; }
    bool isCurrencyVCShown() const { return isCurrencyVCShown_; }
    const std::vector<DetectedCurrencyObject>& allDetectedObjects() const { return allDetectedObjects_; }
    const std::optional<graphics::Image>& capturedImage() const { return capturedImage_; }
    const std::shared_ptr<CapturePreviewLayer>& videoPreviewLayer() const { return videoPreviewLayer_; }
    const StringTracker& numberTracker() const { return numberTracker_; }
    // Where a picked amount goes; none: nowhere (the scanner stays open).
    void setConverterTarget(std::shared_ptr<ScannerConverterTarget> t) { converterTarget_ = std::move(t); }

    // Life cycle.
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void viewWillTransitionToSize(ui::Size size, ui::TransitionCoordinator& coordinator) override;
    void updateDefaultUI() override;

    // The screen (ScannerVC.cpp).
    virtual void updateConvertedAmount();
    virtual void resetScan();
    void resetBtnTapped();
    void backBtnTapped();
    // The panels for a session that starts (true) or stops.
    void sessionRunningChanged(bool running);

    // The camera (ScannerVCCamera.cpp).
    virtual void updateCaptureMask();
    virtual void configureSession();
    virtual void configurePhotoOutput();
    virtual void calculateRegionOfInterest();
    virtual void setupOrientationAndTransform();
    virtual void addObservers();
    virtual void removeObservers();
    virtual void sessionWasInterruptedWithNotification(const foundation::Notification& notification);
    void sessionInterruptionEndedWithNotification(const foundation::Notification& notification);
    void resumeInterruptedSession();
    // A tap on the preview at `point` (previewView's coordinates): focus there, or a new scan.
    virtual void handleTap(ui::Point point);
    void shutterBtnTapped();
    void setCurrentOrientation(DeviceOrientation orientation);

    // The photo (ScannerVCRecognition.cpp).
    void photoWillBeCaptured();
    // The lines read from the photo (or none when the photo could not be read).
    void handleRecognizedText(const std::optional<graphics::Image>& image,
                              const std::vector<DetectedCurrencyObject>& found);
    // The photo could not be taken or read: the failed state.
    void recognitionFailed(const std::string& diagnostic);

    // Selection, region and report (ScannerVCSelection.cpp).
    void selectDetectedNumber(const DetectedCurrencyObject& object,
                              const std::vector<DetectedCurrencyObject>& all);
    struct BoxGroup {
        graphics::Color color;
        std::vector<vision::NormalizedRect> rects;
    };
    void drawBoxes(const std::vector<BoxGroup>& groups);
    void handleNumberTap();
    void inputCurrencyBtnTapped();
    void outputCurrencyBtnTapped();
    void regionBtnTapped();
    void reportBtnTapped();
    // The problem report's HTML body (the photo inline when there is one, then the footer).
    std::string reportBody() const;

    // Delegates.
    void didSelectDetectedNumber(int index) override;
    bool respondsTo(CurrencyVCDelegate::Op op) const override {
        return CurrencyVCDelegate::answeredBy<ScannerVC>().contains(op);
    }
    void currencyVCSelectionChanged() override;
    bool respondsTo(RegionVCDelegate::Op op) const override {
        return RegionVCDelegate::answeredBy<ScannerVC>().contains(op);
    }
    void regionSelectedWithRegion(const std::string& identifier) override;
    void mailComposeControllerDidFinish(mail::MailComposeViewController& controller,
                                        mail::MailComposeResult result,
                                        std::optional<std::string> error) override;

  private:
    friend struct ScannerVCFile;

    // The session-queue work, on the shared camera state only.
    static void configureSessionOn(const std::shared_ptr<ScannerCameraState>& camera,
                                   std::weak_ptr<ScannerVC> scanner);
    static void configurePhotoOutputOn(const std::shared_ptr<ScannerCameraState>& camera,
                                       std::weak_ptr<ScannerVC> scanner);
    void arrangeRows();
    void openCurrencyPicker(bool input);
    void showCameraAlert(SessionSetupResult result);
    void startSessionOnQueue();
    void stopSessionOnQueue();
    std::weak_ptr<ScannerVC> weakScanner();
    void applyPanelBackground();

    std::weak_ptr<PreviewView> previewView_;
    std::weak_ptr<ui::View> captureView_, bottomContainerView_, shutterContainerView_, currencyContainerView_;
    std::weak_ptr<ui::StackView> currencyContainerStackView_, inputContainerStackView_,
        outputContainerStackView_, scanResetContainerView_, scanOutputContainerView_;
    std::weak_ptr<ui::Button> shutterBtn_;
    std::weak_ptr<ui::ImageView> photoImageView_, arrowImageView_;
    std::weak_ptr<ui::Label> cameraUnavailableLabel_, cameraHelpLabel_, regionTitleLabel_, inputNumberLbl_;
    std::weak_ptr<KT3DTouchButton> resumeButton_, outputCurrencyCodeBtn_, inputCurrencyCodeBtn_,
        scanResetBtn_, scanRegionBtn_, reportBtn_;
    std::weak_ptr<HKLabelWithShrinkingText> outputNumberLbl_;
    std::vector<std::shared_ptr<KT3DTouchButton>> allCamSettingsBtns_;
    std::shared_ptr<ui::ActivityIndicatorView> spinner_;
    std::weak_ptr<DetectedNumbersView> detectedNumbersView_;

    StringTracker numberTracker_;
    double detectedInputNumber_ = 0;
    std::vector<std::shared_ptr<ui::Layer>> boxLayer_;
    std::optional<foundation::Locale> fromCurrencyLocale_;
    std::string fromCurrencyCode_;
    std::string toCurrencyCode_;
    std::shared_ptr<CaptureMaskLayer> captureMaskLayer_;
    DetectionStatus detectionResult_ = DetectionStatus::detecting;
    std::shared_ptr<ScannerCameraState> camera_;
    std::unique_ptr<foundation::SerialQueue> sessionQueue_;
    vision::NormalizedRect regionOfInterest_{0, 0, 1, 1};
    DeviceOrientation currentOrientation_ = DeviceOrientation::portrait;
    graphics::AffineTransform uiRotationTransform_;
    graphics::AffineTransform bottomToTopTransform_;
    graphics::AffineTransform roiToGlobalTransform_;
    graphics::AffineTransform visionToAVFTransform_;
    bool isCurrencyVCShown_ = false;
    std::vector<DetectedCurrencyObject> allDetectedObjects_;
    std::optional<graphics::Image> capturedImage_;
    std::shared_ptr<CapturePreviewLayer> videoPreviewLayer_;
    std::shared_ptr<ScannerConverterTarget> converterTarget_;
    std::shared_ptr<ScannerPhotoCapture> photoCapture_;
    int backToken_ = 0;
};
