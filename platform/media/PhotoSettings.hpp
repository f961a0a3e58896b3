#pragma once
// What one photo request asks for.
#include <optional>
#include <string>
#include <vector>

namespace media {

enum class PhotoQualityPrioritization { speed = 1, balanced = 2, quality = 3 };
enum class FlashMode { off, on, automatic };

struct PhotoSettings {
    // A pixel format ("BGRA") or a codec ("jpeg", "hvc1"); none: the output's default (JPEG).
    std::optional<std::string> pixelFormatType;
    std::optional<std::string> codecType;
    PhotoQualityPrioritization photoQualityPrioritization = PhotoQualityPrioritization::balanced;
    FlashMode flashMode = FlashMode::automatic;
    bool isHighResolutionPhotoEnabled = false;
    // The small preview image's pixel format, when one is asked for.
    std::optional<std::string> previewPixelFormatType;

    // The preview formats these settings can give.
    static std::vector<std::string> availablePreviewPhotoPixelFormatTypes() { return {"BGRA"}; }
};

} // namespace media
