/*
 * Turns a photo into lines of text with boxes, using Tesseract. The picture passes through upright
 * grey conversion, smoothing, repeated halving and black-and-white thresholding before the engine
 * sees it. This preparation works on local data; the shared engine is used under the mutex from
 * its selection to the final clearing. Results are then walked symbol by symbol, building for each
 * line a string and a parallel list of boxes with one entry per UTF-16 unit. Pixel boxes have a
 * top-left origin and are converted to fractions of the region with a lower-left origin.
 */
#include "platform/vision/TextRecognizer.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include <cairo.h>
#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

namespace vision {
namespace {

// An 8-bit grey picture, upright.
struct GreyImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

// The weights add up to 256, so the shift by 8 divides by their sum and white stays 255.
std::uint8_t greyOf(std::uint32_t argb) {
    const auto r = (argb >> 16) & 0xff;
    const auto g = (argb >> 8) & 0xff;
    const auto b = argb & 0xff;
    return static_cast<std::uint8_t>((r * 77 + g * 150 + b * 29) >> 8);
}

GreyImage uprightGrey(const graphics::Image& image, ImageOrientation orientation) {
    cairo_surface_t* surface = image.surface();
    // Only an image surface gives direct access to its pixels, which the loop below reads.
    if (surface == nullptr || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) {
        throw TextRecognitionError("the image has no pixels");
    }
    const auto format = cairo_image_surface_get_format(surface);
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) {
        throw TextRecognitionError("the image's pixel format is not supported");
    }
    // Cairo requires a flush before the pixel memory is read directly, so that pending drawing has
    // reached it.
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    if (w <= 0 || h <= 0 || data == nullptr) {
        throw TextRecognitionError("the image is empty");
    }
    const bool quarterTurn = orientation == ImageOrientation::left || orientation == ImageOrientation::right;
    GreyImage out;
    out.width = quarterTurn ? h : w;
    out.height = quarterTurn ? w : h;
    out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    // Walks the upright picture and looks up the stored pixel for each place, so every output
    // pixel is written exactly once. With w = 4, h = 3 and `right`, the output is 3 wide and 4
    // high; its top-left pixel comes from stored (0, 2), its bottom-right from (3, 0).
    for (int v = 0; v < out.height; ++v) {
        for (int u = 0; u < out.width; ++u) {
            int x = u;
            int y = v;
            switch (orientation) {
            case ImageOrientation::up:
                break;
            case ImageOrientation::down:
                x = w - 1 - u;
                y = h - 1 - v;
                break;
            case ImageOrientation::right: // stored a quarter turn anticlockwise
                x = v;
                y = h - 1 - u;
                break;
            case ImageOrientation::left:
                x = w - 1 - v;
                y = u;
                break;
            }
            std::uint32_t pixel;
            // Rows are found by stride because they may be padded. Cairo keeps a pixel as a
            // native-endian 32-bit word, so the shifts work on the copied value whatever the byte
            // order.
            std::memcpy(&pixel, data + static_cast<std::ptrdiff_t>(y) * stride + x * 4, 4);
            // Transparent areas read as white paper, not black.
            const auto alpha = format == CAIRO_FORMAT_ARGB32 ? (pixel >> 24) : 0xffu;
            const auto grey = greyOf(pixel); // premultiplied: grey * alpha / 255
            // A premultiplied grey never exceeds its alpha, so the sum stays within 255: a clear
            // pixel gives 255, black at alpha 128 gives 127.
            out.pixels[static_cast<std::size_t>(v) * static_cast<std::size_t>(out.width) +
                       static_cast<std::size_t>(u)] = static_cast<std::uint8_t>(grey + (255 - alpha));
        }
    }
    return out;
}

// A 3x3 mean: camera noise would otherwise pass the engine's threshold as specks of "text".
void smooth(GreyImage& image) {
    if (image.width < 3 || image.height < 3) {
        return;
    }
    const auto w = static_cast<std::size_t>(image.width);
    const auto h = static_cast<std::size_t>(image.height);
    // Means are read from the untouched picture and written to a copy, so smoothed values do not
    // feed into their neighbours. The copy also supplies the border pixels, which keep their
    // values.
    std::vector<std::uint8_t> out(image.pixels);
    for (std::size_t y = 1; y + 1 < h; ++y) {
        for (std::size_t x = 1; x + 1 < w; ++x) {
            unsigned sum = 0;
            for (std::size_t dy = 0; dy < 3; ++dy) {
                const auto* row = &image.pixels[(y + dy - 1) * w + x - 1];
                sum += row[0] + row[1] + row[2];
            }
            out[y * w + x] = static_cast<std::uint8_t>(sum / 9);
        }
    }
    image.pixels = std::move(out);
}

// Half size, each pixel the mean of four.
GreyImage halved(const GreyImage& image) {
    GreyImage out;
    out.width = image.width / 2;
    out.height = image.height / 2;
    const auto w = static_cast<std::size_t>(image.width);
    out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    for (std::size_t y = 0; y < static_cast<std::size_t>(out.height); ++y) {
        for (std::size_t x = 0; x < static_cast<std::size_t>(out.width); ++x) {
            // Top left of a 2x2 block; `a[w]` is the pixel below it. An odd last row or column is
            // dropped, which keeps the block inside the picture. Adding 2 rounds to nearest: 10,
            // 10, 11, 11 gives 11.
            const auto* a = &image.pixels[2 * y * w + 2 * x];
            out.pixels[y * static_cast<std::size_t>(out.width) + x] =
                static_cast<std::uint8_t>((a[0] + a[1] + a[w] + a[w + 1] + 2) / 4);
        }
    }
    return out;
}

// Counts from lead bytes, so the input must be well-formed UTF-8. A four-byte character is a
// surrogate pair in UTF-16 and counts as 2; the three-byte euro sign counts as 1.
std::size_t utf16Units(const std::string& utf8) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        const std::size_t len = c < 0x80 ? 1 : c < 0xe0 ? 2 : c < 0xf0 ? 3 : 4;
        units += len == 4 ? 2 : 1;
        i += len;
    }
    return units;
}

// In pixels from the top left of the grey picture, unlike NormalizedRect.
struct PixelRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// Flips the vertical axis and rounds edges rather than sizes, so regions that touch share an edge.
// For y = 0 and height 0.25 in a picture 400 high, top is 300 and height 100. A region wholly
// outside the picture is clamped to zero size, which perform() rejects.
PixelRect pixelRegion(const NormalizedRect& roi, int width, int height) {
    const double x0 = std::clamp(roi.x, 0.0, 1.0);
    const double x1 = std::clamp(roi.maxX(), 0.0, 1.0);
    const double y0 = std::clamp(roi.y, 0.0, 1.0);
    const double y1 = std::clamp(roi.maxY(), 0.0, 1.0);
    PixelRect r;
    r.left = static_cast<int>(std::lround(x0 * width));
    r.top = static_cast<int>(std::lround((1 - y1) * height));
    r.width = static_cast<int>(std::lround(x1 * width)) - r.left;
    r.height = static_cast<int>(std::lround((1 - y0) * height)) - r.top;
    return r;
}

// The reverse of pixelRegion, relative to the region, whose sides must not be zero. With a region
// at top 300 and height 100, a box from 320 to 340 gets y = (400 - 340) / 100 = 0.6 and height
// 0.2.
NormalizedRect normalised(const PixelRect& roi, int left, int top, int right, int bottom) {
    return {static_cast<double>(left - roi.left) / roi.width,
            static_cast<double>(roi.top + roi.height - bottom) / roi.height,
            static_cast<double>(right - left) / roi.width, static_cast<double>(bottom - top) / roi.height};
}

// Ink and paper apart: the region's pixels darker than its Otsu threshold become black, the others
// white. The engine's own thresholding splits thin serif strokes and the tails of currency signs
// in noisy photos into fragments it reads as other letters.
void binarize(GreyImage& image, const PixelRect& region) {
    std::array<std::size_t, 256> histogram{};
    const auto w = static_cast<std::size_t>(image.width);
    for (int y = region.top; y < region.top + region.height; ++y)
        for (int x = region.left; x < region.left + region.width; ++x)
            ++histogram[image.pixels[static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x)]];
    double total = 0;
    for (auto count : histogram)
        total += static_cast<double>(count);
    double sumAll = 0;
    for (int i = 0; i < 256; ++i)
        sumAll += i * static_cast<double>(histogram[static_cast<std::size_t>(i)]);
    // Starting `best` below zero lets the first real split win, even with a variance of 0.
    double sumBelow = 0, weightBelow = 0, best = -1;
    int threshold = 128;
    for (int t = 0; t < 256; ++t) {
        weightBelow += static_cast<double>(histogram[static_cast<std::size_t>(t)]);
        if (weightBelow == 0) continue;
        const double weightAbove = total - weightBelow;
        // No pixels remain above. A region of a single grey value gets here without any split and
        // keeps 128, so it turns wholly black or wholly white.
        if (weightAbove == 0) break;
        sumBelow += t * static_cast<double>(histogram[static_cast<std::size_t>(t)]);
        const double meanBelow = sumBelow / weightBelow, meanAbove = (sumAll - sumBelow) / weightAbove;
        const double between = weightBelow * weightAbove * (meanBelow - meanAbove) * (meanBelow - meanAbove);
        // Ties keep the lowest level: with half the pixels at 50 and half at 200, the threshold is
        // 50.
        if (between > best) {
            best = between;
            threshold = t;
        }
    }
    for (int y = region.top; y < region.top + region.height; ++y)
        for (int x = region.left; x < region.left + region.width; ++x) {
            auto& p = image.pixels[static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x)];
            // The threshold level itself counts as ink, matching the split measured above, where
            // level `t` belongs to the lower class.
            p = p <= threshold ? 0 : 255;
        }
}

} // namespace

TextRecognizer::TextRecognizer() = default;
TextRecognizer::~TextRecognizer() = default;

// Returns the cached engine unless the correction setting differs, in which case a new one
// replaces it and earlier references become invalid. The caller must hold the mutex.
tesseract::TessBaseAPI& TextRecognizer::engine(bool languageCorrection) {
    static std::once_flag threadLimit;
    // Read by the OpenMP runtime when the engine first runs; an explicit setting is kept.
    std::call_once(threadLimit, [] { setenv("OMP_THREAD_LIMIT", "1", 0); });
    if (engine_ && engineLanguageCorrection_ == languageCorrection) {
        return *engine_;
    }
    auto api = std::make_unique<tesseract::TessBaseAPI>();
    // The word lists are loaded during Init, so these settings have to be passed to it; that is
    // why a change of setting needs a new engine.
    std::vector<std::string> names = {"load_system_dawg", "load_freq_dawg"};
    std::vector<std::string> values(2, languageCorrection ? "1" : "0");
    if (api->Init(nullptr, "eng", tesseract::OEM_LSTM_ONLY, nullptr, 0, &names, &values, false) != 0) {
        throw TextRecognitionError("no English language data for the text recogniser");
    }
    api->SetVariable("debug_file", "/dev/null");
    // Stored only after Init has succeeded, so a failure leaves the previous engine and its flag
    // in step.
    engine_ = std::move(api);
    engineLanguageCorrection_ = languageCorrection;
    return *engine_;
}

std::vector<RecognizedTextObservation> TextRecognizer::perform(const graphics::Image& image,
                                                               const TextRecognitionOptions& options) {
    GreyImage grey = uprightGrey(image, options.orientation);
    smooth(grey);
    // The engine reads best at a modest size (and faster): halve a large photo until its
    // shorter side is at most 700 pixels. Boxes are normalised, so they do not change.
    while (std::min(grey.width, grey.height) > 700) {
        grey = halved(grey);
    }
    const PixelRect roi = pixelRegion(options.regionOfInterest, grey.width, grey.height);
    if (roi.width <= 0 || roi.height <= 0) {
        throw TextRecognitionError("the region of interest is empty");
    }
    binarize(grey, roi);
    // Held until the function returns, because the recognition results live inside the engine and
    // another call would replace them.
    std::lock_guard lock(mutex_);
    auto& api = engine(options.usesLanguageCorrection);
    api.SetPageSegMode(tesseract::PSM_AUTO);
    // One byte per pixel and rows without padding, so the row length equals the width.
    api.SetImage(grey.pixels.data(), grey.width, grey.height, 1, grey.width);
    api.SetSourceResolution(300);
    // Must follow SetImage, which resets the rectangle to the whole picture.
    api.SetRectangle(roi.left, roi.top, roi.width, roi.height);
    if (api.Recognize(nullptr) != 0) {
        api.Clear();
        throw TextRecognitionError("the text recogniser failed");
    }
    std::vector<RecognizedTextObservation> observations;
    std::unique_ptr<tesseract::ResultIterator> it(api.GetIterator());
    if (it) {
        std::string text;
        std::vector<std::optional<NormalizedRect>> boxes;
        float confidence = 0;
        NormalizedRect lineBox;
        // Ends the line gathered so far, as an observation with a single reading.
        auto flush = [&] {
            // A line of blanks is what the engine makes of specks.
            if (text.find_first_not_of(" \t\n") != std::string::npos) {
                observations.emplace_back(std::vector{RecognizedText(text, confidence, boxes)}, lineBox);
            }
            text.clear();
            boxes.clear();
        };
        do {
            // In this do-while, `continue` jumps to the condition, so the iterator still advances.
            if (it->Empty(tesseract::RIL_SYMBOL)) {
                continue;
            }
            if (it->IsAtBeginningOf(tesseract::RIL_TEXTLINE)) {
                // Store the previous line before its confidence and box are overwritten.
                flush();
                confidence = std::clamp(it->Confidence(tesseract::RIL_TEXTLINE) / 100.0f, 0.0f, 1.0f);
                int l, t, r, b;
                if (it->BoundingBox(tesseract::RIL_TEXTLINE, &l, &t, &r, &b)) {
                    lineBox = normalised(roi, l, t, r, b);
                }
            } else if (it->IsAtBeginningOf(tesseract::RIL_WORD) && !text.empty()) {
                text += ' ';
                boxes.emplace_back(std::nullopt);
            }
            // The engine hands over an array that the caller must delete.
            std::unique_ptr<char[]> symbol(it->GetUTF8Text(tesseract::RIL_SYMBOL));
            if (!symbol) {
                continue;
            }
            const std::string s(symbol.get());
            if (s.find_first_not_of(" \t\n") == std::string::npos) {
                continue;
            }
            std::optional<NormalizedRect> box;
            int l, t, r, b;
            if (it->BoundingBox(tesseract::RIL_SYMBOL, &l, &t, &r, &b)) {
                box = normalised(roi, l, t, r, b);
            }
            text += s;
            // Repeats the box for each UTF-16 unit, as RecognizedText::boundingBox indexes by
            // unit. "A €" thus has three entries: box, none, box.
            boxes.insert(boxes.end(), utf16Units(s), box);
        } while (it->Next(tesseract::RIL_SYMBOL));
        // No new line start follows the last line, so it is stored here.
        flush();
    }
    // Frees the results the iterator points into, so reading must be over; the engine stays
    // initialised for the next call.
    api.Clear();
    return observations;
}

} // namespace vision
