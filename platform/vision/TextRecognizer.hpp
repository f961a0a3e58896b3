#pragma once
// The text recogniser: the lines of text in a photo, read with Tesseract. Each call is
// synchronous and meant for a background queue; calls from several threads are serialised (one
// engine per recogniser). The engine runs on one core (OMP_THREAD_LIMIT=1, set before it
// starts), so a recognition does not take every core of the machine.
#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "platform/graphics/Image.hpp"
#include "platform/vision/ImageOrientation.hpp"
#include "platform/vision/NormalizedRect.hpp"
#include "platform/vision/RecognizedTextObservation.hpp"

namespace tesseract {
class TessBaseAPI;
}

namespace vision {

// A recognition that could not run (no language data, an empty image or region).
class TextRecognitionError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct TextRecognitionOptions {
    // The part of the upright photo that is read; observations' boxes are normalised to it.
    NormalizedRect regionOfInterest;
    ImageOrientation orientation = ImageOrientation::up;
    // Dictionary words steer the reading; off for prices, which are no words.
    bool usesLanguageCorrection = false;
};

class TextRecognizer {
  public:
    TextRecognizer();
    ~TextRecognizer();
    TextRecognizer(const TextRecognizer&) = delete;
    TextRecognizer& operator=(const TextRecognizer&) = delete;

    // The lines found in the region, top to bottom. Throws TextRecognitionError.
    std::vector<RecognizedTextObservation> perform(const graphics::Image& image,
                                                   const TextRecognitionOptions& options);

  private:
    tesseract::TessBaseAPI& engine(bool languageCorrection);

    std::mutex mutex_;
    std::unique_ptr<tesseract::TessBaseAPI> engine_;
    bool engineLanguageCorrection_ = false;
};

} // namespace vision
