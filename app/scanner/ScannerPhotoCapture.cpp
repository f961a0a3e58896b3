/*
 * Turns a delivered photo into amounts and reports one outcome to the scanner. The finish callback
 * checks the photo, copies the current request, runs recognition on the pixels, and posts either
 * the picture with its amounts or a diagnostic to the main run loop. The request is the only state
 * shared between threads, so the mutex guards it on both sides.
 */
#include "app/scanner/ScannerPhotoCapture.hpp"

#include "app/scanner/ScannerVC.hpp"
#include "platform/foundation/Console.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/vision/TextRecognizer.hpp"

namespace {

// One engine for every scanner of the process: loading it costs more than a reading. Never
// destroyed, so a reading that ends at exit finds it intact.
vision::TextRecognizer& recognizer() {
    static auto* engine = new vision::TextRecognizer();
    return *engine;
}

} // namespace

void ScannerPhotoCapture::setRequest(Request request) {
    std::lock_guard lock(mutex_);
    request_ = std::move(request);
}

void ScannerPhotoCapture::willCapturePhoto(const media::PhotoSettings&) {
    // The task captures its own copy of the weak pointer, not this object, so it does not depend
    // on the delegate still existing.
    foundation::RunLoop::main().post([weak = scanner_] {
        if (auto s = weak.lock()) s->photoWillBeCaptured();
    });
}

void ScannerPhotoCapture::fail(const std::string& diagnostic) const {
    foundation::RunLoop::main().post([weak = scanner_, diagnostic] {
        if (auto s = weak.lock()) s->recognitionFailed(diagnostic);
    });
}

std::vector<DetectedCurrencyObject> ScannerPhotoCapture::readAmounts(const graphics::Image& image,
                                                                     const Request& request) {
    const auto lines =
        recognizer().perform(image, {request.regionOfInterest, vision::ImageOrientation::up, false});
    return ScannerAmountReader::detectAmounts(lines, request.settings);
}

void ScannerPhotoCapture::didFinishProcessingPhoto(const media::CapturePhoto& photo,
                                                   const std::optional<std::string>& error) {
    if (error) return fail("Fail to capture photo: " + *error);
    const auto data = photo.fileDataRepresentation();
    if (!data) return fail("Fail to convert pixel buffer");
    // The decoded file data becomes the picture handed to the scanner; the amounts are read from
    // the pixel buffer instead.
    auto image = graphics::Image::fromData(*data);
    if (!image) return fail("Fail to convert image data to UIImage");
    if (!photo.pixelBuffer()) return fail("Couldn't get Pixel Buffer");
    Request request;
    {
        // Held for the copy only, so a slow reading never blocks setRequest.
        std::lock_guard lock(mutex_);
        request = request_;
    }
    std::vector<DetectedCurrencyObject> found;
    try {
        // The pixels themselves, not the JPEG copy: the camera's own picture reads best.
        found = readAmounts(*photo.pixelBuffer(), request);
    } catch (const std::exception& e) {
        // Unlike the failures above, the scanner still gets the picture, with an empty list. The
        // message is copied because the exception is gone when the task runs.
        return foundation::RunLoop::main().post([weak = scanner_, image, what = std::string(e.what())] {
            if (auto s = weak.lock()) {
                s->handleRecognizedText(image, {});
                foundation::console::print("Text recognition failed: " + what);
            }
        });
    }
    foundation::RunLoop::main().post([weak = scanner_, image, found = std::move(found)] {
        if (auto s = weak.lock()) s->handleRecognizedText(image, found);
    });
}
