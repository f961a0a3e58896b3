/*
 * Finds cameras by asking each video node what it can do, and runs one GStreamer pipeline per
 * camera. frameArrived copies each usable frame, counts it and wakes waiters; previewFrame and
 * capturePhoto make an image from that copy when asked. Methods ending in Locked expect the caller
 * to hold a mutex: stateMutex_ for runLocked and haltLocked, frameMutex_ for newestLocked. Where
 * both are needed, stateMutex_ is taken first. If construction fails the pipeline stays null, and
 * the other methods check for that.
 */
#include "platform/media/V4L2Camera.hpp"

#include <algorithm>
#include <cctype>
#include <fcntl.h>
#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <linux/videodev2.h>
#include <string_view>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/foundation/Console.hpp"
#include "platform/media/GStreamerSupport.hpp"

namespace media {

// Only `pipeline` holds a reference. `sink` is borrowed from it and is valid just as long.
struct V4L2Camera::Pipeline {
    GstElement* pipeline = nullptr;
    GstElement* sink = nullptr;
};

namespace {

// Setting a property that a class lacks makes GObject log a warning, and source elements differ in
// what they offer, so this is asked first.
bool hasProperty(GstElement* element, const char* name) {
    return g_object_class_find_property(G_OBJECT_GET_CLASS(element), name) != nullptr;
}

// "video12" → 12; none for other names.
std::optional<unsigned long> videoNumber(const std::string& name) {
    static constexpr std::string_view prefix = "video";
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    const auto digits = name.substr(prefix.size());
    // Six digits at most keep stoul from overflowing: "video123456" gives 123456, "video1234567"
    // none. A bare "video" was refused above, as all_of is true for no digits at all.
    if (!std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); }) ||
        digits.size() > 6)
        return std::nullopt;
    return std::stoul(digits);
}

// The name alone does not tell a capture node from others, so the driver is asked. A node that
// cannot be opened counts as not capturing.
bool capturesVideo(const std::filesystem::path& device) {
    struct stat info {};
    if (::stat(device.c_str(), &info) != 0 || !S_ISCHR(info.st_mode)) return false;
    const int fd = ::open(device.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    v4l2_capability capability{};
    const bool answered = ::ioctl(fd, VIDIOC_QUERYCAP, &capability) == 0;
    ::close(fd);
    if (!answered) return false;
    // `capabilities` describes the whole physical device, `device_caps` this node alone. Without
    // this choice a camera's metadata node would pass as a capture node because its sibling
    // captures video.
    const auto caps =
        (capability.capabilities & V4L2_CAP_DEVICE_CAPS) ? capability.device_caps : capability.capabilities;
    return (caps & (V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_VIDEO_CAPTURE_MPLANE)) && (caps & V4L2_CAP_STREAMING);
}

} // namespace

std::vector<std::filesystem::path> V4L2Camera::captureDevices(const std::filesystem::path& folder) {
    std::vector<std::pair<unsigned long, std::filesystem::path>> found;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const auto number = videoNumber(entry.path().filename().string());
        if (number && capturesVideo(entry.path())) found.emplace_back(*number, entry.path());
    }
    // Pairs compare by number first, so video2 comes before video10; sorting by name would swap
    // them.
    std::sort(found.begin(), found.end());
    std::vector<std::filesystem::path> devices;
    for (auto& [number, path] : found)
        devices.push_back(std::move(path));
    return devices;
}

// The base class is initialised before source_, so `source` is read for the base's string before
// it is moved from.
V4L2Camera::V4L2Camera(Source source)
    : CaptureDevice(source.device.empty() ? "gstreamer:" + source.element : "v4l2:" + source.device.string()),
      source_(std::move(source)), pipeline_(std::make_unique<Pipeline>()) {
    initialiseGStreamer();
    GstElement* pipeline = gst_pipeline_new("camera");
    GstElement* src = gst_element_factory_make(source_.element.c_str(), nullptr);
    GstElement* convert = gst_element_factory_make("videoconvert", nullptr);
    GstElement* sink = gst_element_factory_make("appsink", nullptr);
    if (!pipeline || !src || !convert || !sink) {
        foundation::console::print("Camera: GStreamer's " + source_.element +
                                   ", videoconvert or appsink is missing");
        // No bin owns these elements yet, so each one that was made has to be released here.
        for (GstElement* e : {pipeline, src, convert, sink})
            if (e) gst_object_unref(e);
        return;
    }
    // The device path is a property value, never a pipeline text to parse.
    if (!source_.device.empty() && hasProperty(src, "device"))
        g_object_set(src, "device", source_.device.c_str(), nullptr);
    if (hasProperty(src, "is-live")) g_object_set(src, "is-live", TRUE, nullptr);
    GstCaps* caps = gst_caps_from_string("video/x-raw,format=BGRA");
    // Only the newest frame matters: older ones are dropped rather than queued.
    g_object_set(sink, "caps", caps, "sync", FALSE, "max-buffers", 1, "drop", TRUE, nullptr);
    gst_caps_unref(caps);
    gst_bin_add_many(GST_BIN(pipeline), src, convert, sink, nullptr);
    if (!gst_element_link_many(src, convert, sink, nullptr)) {
        foundation::console::print("Camera: cannot link " + source_.element +
                                   " to an app sink of BGRA frames");
        // The bin took over the three elements when they were added, so this one release frees
        // them as well.
        gst_object_unref(pipeline);
        return;
    }
    GstAppSinkCallbacks callbacks{};
    callbacks.new_sample = [](GstAppSink*, gpointer self) -> GstFlowReturn {
        static_cast<V4L2Camera*>(self)->frameArrived();
        return GST_FLOW_OK;
    };
    // The app sink copies the struct, so a local one is enough. It keeps `this` as a raw pointer,
    // which is why the destructor halts the pipeline before the members go.
    gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, this, nullptr);
    // Errors are seen where they are posted; nothing else on the bus is wanted, and a bus that no
    // one pops would keep every message.
    GstBus* bus = gst_element_get_bus(pipeline);
    gst_bus_set_sync_handler(
        bus,
        [](GstBus*, GstMessage* message, gpointer self) -> GstBusSyncReply {
            if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
                GError* error = nullptr;
                gst_message_parse_error(message, &error, nullptr);
                static_cast<V4L2Camera*>(self)->streamFailed(error ? error->message : "the stream failed");
                if (error) g_error_free(error);
            }
            return GST_BUS_DROP;
        },
        this, nullptr);
    gst_object_unref(bus);
    pipeline_->pipeline = pipeline;
    pipeline_->sink = sink;
}

V4L2Camera::~V4L2Camera() {
    if (!pipeline_->pipeline) return;
    {
        std::lock_guard lock(stateMutex_);
        haltLocked();
    }
    gst_object_unref(pipeline_->pipeline);
}

bool V4L2Camera::canOpen() const {
    if (!pipeline_->pipeline) return false;
    // This checks permissions only; a device that another program is using can still pass.
    return source_.device.empty() || ::access(source_.device.c_str(), R_OK | W_OK) == 0;
}

void V4L2Camera::runLocked() {
    if (running_ || !pipeline_->pipeline) return;
    {
        std::lock_guard lock(frameMutex_);
        // Set before the state change, because a frame or an error can arrive while the change is
        // under way and must not be wiped. With 40 frames counted in earlier runs, framesAtStart_
        // is 40 and frame 41 is the first of this run.
        failed_ = false;
        framesAtStart_ = frames_;
    }
    if (gst_element_set_state(pipeline_->pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        // running_ is still false, so haltLocked would do nothing later; the pipeline must be
        // brought back to NULL here, before it can be released or started again.
        gst_element_set_state(pipeline_->pipeline, GST_STATE_NULL);
        std::lock_guard lock(frameMutex_);
        failed_ = true;
        frameChanged_.notify_all();
        return;
    }
    running_ = true;
}

void V4L2Camera::haltLocked() {
    if (!running_) return;
    // Waits for the streaming thread, which takes only the frame mutex.
    gst_element_set_state(pipeline_->pipeline, GST_STATE_NULL);
    running_ = false;
    std::lock_guard lock(frameMutex_);
    // A counter rather than a flag: a waiter still notices the halt if the camera has been started
    // again before it wakes.
    ++halts_;
    frameChanged_.notify_all();
}

void V4L2Camera::startStreaming() {
    std::lock_guard lock(stateMutex_);
    wanted_ = true;
    runLocked();
}

void V4L2Camera::stopStreaming() {
    std::lock_guard lock(stateMutex_);
    wanted_ = false;
    haltLocked();
}

bool V4L2Camera::isStreaming() const {
    std::lock_guard lock(stateMutex_);
    return running_;
}

void V4L2Camera::setFrameTimeout(std::chrono::milliseconds timeout) {
    std::lock_guard lock(frameMutex_);
    timeout_ = timeout;
}

std::uint64_t V4L2Camera::frameCount() const {
    std::lock_guard lock(frameMutex_);
    return frames_;
}

void V4L2Camera::frameArrived() {
    GstSample* sample = gst_app_sink_pull_sample(GST_APP_SINK(pipeline_->sink));
    if (!sample) return;
    GstCaps* caps = gst_sample_get_caps(sample);
    const GstStructure* s = caps ? gst_caps_get_structure(caps, 0) : nullptr;
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    int width = 0, height = 0;
    GstMapInfo map;
    bool announce = false;
    if (s && gst_structure_get_int(s, "width", &width) && gst_structure_get_int(s, "height", &height) &&
        width > 0 && height > 0 && buffer && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
        // Rows may be padded: the stride is what the buffer holds per row.
        const auto rows = static_cast<std::size_t>(height);
        // For a 640 by 480 frame in a buffer of 1,259,520 bytes this gives 2624 per row, 64 more
        // than the 2560 the pixels need. A result below width times 4 means the buffer is too
        // short, and the frame is dropped.
        const std::size_t stride = map.size / rows;
        if (stride >= static_cast<std::size_t>(width) * 4) {
            std::lock_guard lock(frameMutex_);
            pixels_.assign(map.data, map.data + stride * rows);
            width_ = width;
            height_ = height;
            stride_ = stride;
            ++frames_;
            // True only for the first frame since previewFrame last cleared the flag, so a slow
            // preview gets one announcement and not a pile of them.
            announce = !std::exchange(framePending_, true);
            frameChanged_.notify_all();
        }
        gst_buffer_unmap(buffer, &map);
    }
    gst_sample_unref(sample);
    // Called after frameMutex_ is released: the mutex is not recursive, and whatever this leads to
    // may ask for the preview.
    if (announce) announceFrame();
}

void V4L2Camera::streamFailed(const std::string& message) {
    foundation::console::print("Camera: " + message);
    std::lock_guard lock(frameMutex_);
    failed_ = true;
    frameChanged_.notify_all();
}

std::optional<graphics::Image> V4L2Camera::newestLocked() {
    if (frames_ == 0) return std::nullopt;
    // The image is built at most once per frame and on the asker's thread, so frames that nobody
    // asks for cost just the copy.
    if (!image_ || imageFrame_ != frames_) {
        image_ = imageFromPackedPixels(pixels_.data(), width_, height_, stride_);
        imageFrame_ = frames_;
    }
    return image_;
}

std::optional<graphics::Image> V4L2Camera::previewFrame() {
    std::lock_guard lock(frameMutex_);
    framePending_ = false;
    return newestLocked();
}

std::optional<graphics::Image> V4L2Camera::waitForFrameAfter(std::uint64_t after) {
    std::unique_lock lock(frameMutex_);
    const auto halts = halts_;
    // A failure or a halt ends the wait early, as no frame may follow. The condition is tested
    // before sleeping, so a frame that is already there is returned at once.
    frameChanged_.wait_for(lock, timeout_, [&] { return frames_ > after || failed_ || halts_ != halts; });
    if (frames_ <= after) return std::nullopt;
    return newestLocked();
}

std::optional<graphics::Image> V4L2Camera::capturePhoto() {
    bool ownRun = false;
    std::uint64_t after = 0;
    {
        std::lock_guard state(stateMutex_);
        if (!running_) {
            {
                // Stopped just before the photo was asked (the scanner stops at the shutter): the
                // frame the user saw last is the photo.
                std::lock_guard lock(frameMutex_);
                if (frames_ > 0) return newestLocked();
            }
            runLocked();
            if (!running_) return std::nullopt;
            ownRun = true;
        }
        std::lock_guard lock(frameMutex_);
        // Counted from the start of the run, not from now. With framesAtStart_ 40 and frames_ 43
        // the newest frame is taken at once; just after a restart, with both at 40, the photo
        // waits for frame 41 instead of taking an old picture.
        after = framesAtStart_;
    }
    // stateMutex_ is free during the wait, so the camera can be started or stopped meanwhile.
    auto photo = waitForFrameAfter(after);
    if (ownRun) {
        std::lock_guard state(stateMutex_);
        // If startStreaming was called during the wait it found the pipeline running and only set
        // wanted_; the run now belongs to it and must go on.
        if (!wanted_) haltLocked();
    }
    return photo;
}

} // namespace media
