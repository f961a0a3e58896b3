/*
 * Serves pictures from paths gathered at construction or from images in memory. Preview and
 * capture share the position next_: the preview shows what the next capture takes, and only
 * capturePhoto moves on. Files are read and decoded again at each call.
 */
#include "platform/media/FileCamera.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace media {
namespace {

bool isPicture(const std::filesystem::path& p) {
    auto ext = p.extension().string();
    // The unsigned parameter matters: std::tolower is undefined for the negative values a plain
    // char may hold.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

} // namespace

FileCamera::FileCamera(std::filesystem::path source) : CaptureDevice("file:" + source.string()) {
    std::error_code ec;
    if (std::filesystem::is_directory(source, ec)) {
        for (const auto& entry : std::filesystem::directory_iterator(source, ec))
            if (entry.is_regular_file(ec) && isPicture(entry.path())) files_.push_back(entry.path());
        // Directory iteration has no set order. Names sort as text, so 10.jpg comes before 2.jpg.
        std::sort(files_.begin(), files_.end());
    } else if (std::filesystem::is_regular_file(source, ec)) {
        files_.push_back(std::move(source));
    }
}

FileCamera::FileCamera(std::vector<graphics::Image> pictures)
    : CaptureDevice("memory"), pictures_(std::move(pictures)) {}

bool FileCamera::lockForConfiguration() {
    return !refusesLock_ && CaptureDevice::lockForConfiguration();
}

// Callers hold mutex_ and pass an index below count().
std::optional<graphics::Image> FileCamera::picture(std::size_t index) {
    if (files_.empty()) {
        if (index < pictures_.size()) return pictures_[index];
        return std::nullopt;
    }
    std::ifstream in(files_[index], std::ios::binary);
    std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return graphics::Image::fromData(data);
}

std::optional<graphics::Image> FileCamera::previewFrame() {
    std::lock_guard lock(mutex_);
    if (count() == 0) return std::nullopt;
    return picture(next_ % count());
}

std::optional<graphics::Image> FileCamera::capturePhoto() {
    std::lock_guard lock(mutex_);
    if (failsCapture_ || count() == 0) return std::nullopt;
    auto taken = picture(next_ % count());
    // Moves on even when decoding gave nothing, so one bad file does not block the rest; three
    // files go 0, 1, 2, 0.
    next_ = (next_ + 1) % count();
    return taken;
}

} // namespace media
