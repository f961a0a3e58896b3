#pragma once
// Receives the scanner's photo on the photo output's delivery queue and reads its amounts there:
// the will-capture effect and the outcome go to the scanner on the main run loop (held weakly, so
// a scanner closed meanwhile is left alone). What the reading needs (window, separators,
// currencies) is copied from the scanner when the shutter is pressed.
#include <memory>

#include "app/scanner/ScannerAmountReader.hpp"
#include "platform/media/PhotoCaptureDelegate.hpp"
#include "platform/vision/NormalizedRect.hpp"

class ScannerVC;

class ScannerPhotoCapture : public media::PhotoCaptureDelegate {
  public:
    struct Request {
        vision::NormalizedRect regionOfInterest;
        ScannerAmountReader::Settings settings;
    };

    explicit ScannerPhotoCapture(std::weak_ptr<ScannerVC> scanner) : scanner_(std::move(scanner)) {}

    // What the next photo is read with.
    void setRequest(Request request);

    void willCapturePhoto(const media::PhotoSettings&) override;
    void didFinishProcessingPhoto(const media::CapturePhoto& photo,
                                  const std::optional<std::string>& error) override;

    // The photo's amounts, best first; throws vision::TextRecognitionError when it cannot be read.
    static std::vector<DetectedCurrencyObject> readAmounts(const graphics::Image& image,
                                                           const Request& request);

  private:
    void fail(const std::string& diagnostic) const;

    std::weak_ptr<ScannerVC> scanner_;
    std::mutex mutex_;
    Request request_;
};
