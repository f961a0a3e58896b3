/*
 * Plays a file without sound through a playbin whose pictures end in an app sink. Three kinds of
 * thread take part: GStreamer's streaming thread copies pixels in frameArrived, a thread of the
 * player's own reads the bus in watchBus, and both post to the main loop, where the observers are
 * told. currentFrame turns the copied pixels into an image when asked. If an element is missing,
 * playbin stays null and the playback methods do nothing.
 */
#include "platform/media/VideoPlayer.hpp"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>

#include "platform/foundation/Console.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/media/GStreamerSupport.hpp"

namespace media {

// `playbin` and `bus` are references to release; the two sinks belong to the playbin once they are
// set on it.
struct VideoPlayer::Pipeline {
    GstElement* playbin = nullptr;
    GstElement* videoSink = nullptr;
    GstElement* audioSink = nullptr;
    GstBus* bus = nullptr;
};

// Returned by reference, so a change is seen by whoever asks next, while existing players keep the
// copy they were made with.
VideoPlayer::Options& VideoPlayer::defaultOptions() {
    static Options options;
    return options;
}

// Callbacks reach the player through weak_from_this(), which needs a shared owner. For a player
// made without one the pointer would be empty and no observer would be told.
std::shared_ptr<VideoPlayer> VideoPlayer::make(Options options) {
    return std::make_shared<VideoPlayer>(options);
}

VideoPlayer::VideoPlayer(Options options) : options_(options), pipeline_(std::make_unique<Pipeline>()) {
    initialiseGStreamer();
    auto& p = *pipeline_;
    p.playbin = gst_element_factory_make("playbin", nullptr);
    p.videoSink = gst_element_factory_make("appsink", nullptr);
    p.audioSink = gst_element_factory_make("fakesink", nullptr);
    if (!p.playbin || !p.videoSink || !p.audioSink) {
        foundation::console::print("VideoPlayer: GStreamer's playbin, appsink or fakesink is missing");
        for (GstElement* e : {p.playbin, p.videoSink, p.audioSink})
            if (e) gst_object_unref(e);
        // Clears the pointers just released, as the other methods test playbin to see whether
        // there is anything to use.
        p = Pipeline{};
        return;
    }
    GstCaps* caps = gst_caps_from_string("video/x-raw,format=BGRx");
    // With realTime off, neither this sink nor the audio one waits for the clock, so a file runs
    // as fast as it is decoded. At most two frames are held and older ones are dropped, so a slow
    // reader does not stall the stream.
    g_object_set(p.videoSink, "caps", caps, "sync", options_.realTime ? TRUE : FALSE, "max-buffers", 2,
                 "drop", TRUE, nullptr);
    gst_caps_unref(caps);
    g_object_set(p.audioSink, "sync", options_.realTime ? TRUE : FALSE, nullptr);
    g_object_set(p.playbin, "video-sink", p.videoSink, "audio-sink", p.audioSink, "volume", 0.0, "mute", TRUE,
                 nullptr);
    GstAppSinkCallbacks callbacks{};
    callbacks.new_sample = [](GstAppSink*, gpointer self) -> GstFlowReturn {
        static_cast<VideoPlayer*>(self)->frameArrived();
        return GST_FLOW_OK;
    };
    gst_app_sink_set_callbacks(GST_APP_SINK(p.videoSink), &callbacks, this, nullptr);
    p.bus = gst_element_get_bus(p.playbin);
    // Started last, because watchBus uses the bus from its first step.
    busThread_ = std::thread([this] { watchBus(); });
}

VideoPlayer::~VideoPlayer() {
    auto& p = *pipeline_;
    if (!p.playbin) return;
    gst_bus_post(p.bus, gst_message_new_application(nullptr, gst_structure_new_empty("varnel-stop")));
    busThread_.join();
    gst_element_set_state(p.playbin, GST_STATE_NULL);
    // The bus may be released only after the join, since watchBus pops from it.
    gst_object_unref(p.bus);
    gst_object_unref(p.playbin);
}

void VideoPlayer::watchBus() {
    for (;;) {
        GstMessage* message = gst_bus_timed_pop(pipeline_->bus, GST_CLOCK_TIME_NONE);
        if (!message) continue;
        const auto type = GST_MESSAGE_TYPE(message);
        if (type == GST_MESSAGE_APPLICATION) {
            gst_message_unref(message);
            return;
        }
        if (type == GST_MESSAGE_EOS) {
            // The owner outlives this thread (joined in the destructor); the main loop may not.
            auto self = weak_from_this();
            foundation::RunLoop::main().post([self] {
                if (auto p = self.lock()) p->endObservers_.notify();
            });
        } else if (type == GST_MESSAGE_ERROR) {
            GError* error = nullptr;
            gst_message_parse_error(message, &error, nullptr);
            foundation::console::print(std::string("VideoPlayer: ") +
                                       (error ? error->message : "cannot play"));
            if (error) g_error_free(error);
        }
        gst_message_unref(message);
    }
}

void VideoPlayer::frameArrived() {
    GstSample* sample = gst_app_sink_pull_sample(GST_APP_SINK(pipeline_->videoSink));
    if (!sample) return;
    GstCaps* caps = gst_sample_get_caps(sample);
    const GstStructure* s = caps ? gst_caps_get_structure(caps, 0) : nullptr;
    int width = 0, height = 0;
    GstMapInfo map;
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    if (s && gst_structure_get_int(s, "width", &width) && gst_structure_get_int(s, "height", &height) &&
        buffer && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
        bool post = false;
        {
            std::lock_guard lock(frameMutex_);
            // A 320 by 240 frame needs 307,200 bytes. With a smaller buffer the copy would read
            // past its end, so that frame is skipped.
            if (map.size >= static_cast<gsize>(width) * static_cast<gsize>(height) * 4) {
                pixels_.assign(map.data, map.data + static_cast<std::size_t>(width) *
                                                        static_cast<std::size_t>(height) * 4);
                width_ = width;
                height_ = height;
                post = !std::exchange(framePending_, true);
            }
        }
        gst_buffer_unmap(buffer, &map);
        if (post) {
            // The posted call may run after the player is gone, so it holds a weak pointer and
            // does nothing if the lock fails.
            auto self = weak_from_this();
            foundation::RunLoop::main().post([self] {
                if (auto p = self.lock()) p->frameObservers_.notify();
            });
        }
    }
    gst_sample_unref(sample);
}

std::optional<graphics::Image> VideoPlayer::currentFrame() const {
    std::lock_guard lock(frameMutex_);
    // Each new frame is converted once and then served from frame_. Clearing the flag also lets
    // frameArrived post again: until someone calls this, further frames replace the pixels without
    // telling the observers.
    if (framePending_) {
        auto& self = const_cast<VideoPlayer&>(*this);
        self.frame_ =
            imageFromPackedPixels(pixels_.data(), width_, height_, static_cast<std::size_t>(width_) * 4);
        self.framePending_ = false;
    }
    return frame_;
}

void VideoPlayer::replaceCurrentItem(std::optional<std::filesystem::path> file) {
    item_ = std::move(file);
    auto& p = *pipeline_;
    if (!p.playbin) return;
    // A uri set on a running playbin would wait for the current stream to end, so the old stream
    // is taken down first. The last frame is kept, and currentFrame goes on giving it until
    // another arrives.
    gst_element_set_state(p.playbin, GST_STATE_NULL);
    playing_ = false;
    std::error_code ec;
    if (!item_ || !std::filesystem::is_regular_file(*item_, ec)) return; // an item that never plays
    gchar* uri = gst_filename_to_uri(std::filesystem::absolute(*item_).c_str(), nullptr);
    g_object_set(p.playbin, "uri", uri, nullptr);
    g_free(uri);
    // Opens the file ahead of play(). The call does not wait for this to finish.
    gst_element_set_state(p.playbin, GST_STATE_PAUSED);
}

void VideoPlayer::play() {
    if (!pipeline_->playbin || !item_) return;
    // A start that is still under way counts as playing; only an outright refusal gives false.
    playing_ = gst_element_set_state(pipeline_->playbin, GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE;
}

void VideoPlayer::pause() {
    if (!pipeline_->playbin || !item_) return;
    gst_element_set_state(pipeline_->playbin, GST_STATE_PAUSED);
    playing_ = false;
}

void VideoPlayer::seekToStart() {
    if (!pipeline_->playbin || !item_) return;
    GstState state = GST_STATE_NULL;
    // Blocks, with no time limit, until a pending state change has settled, because a pipeline
    // that is still opening its file cannot seek. One that did not reach PAUSED is left alone
    // below.
    gst_element_get_state(pipeline_->playbin, &state, nullptr, GST_CLOCK_TIME_NONE);
    if (state < GST_STATE_PAUSED) return;
    // The flush throws away data already queued, so the jump takes effect at once and also works
    // after the end of the file. Playing or paused stays as it was.
    gst_element_seek_simple(pipeline_->playbin, GST_FORMAT_TIME,
                            static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_KEY_UNIT), 0);
}

// Reads the playbin's present settings instead of relying on what the constructor set. The
// starting values below are the audible ones, so a value that is not read cannot pass as silent.
bool VideoPlayer::isSilent() const {
    const auto& p = *pipeline_;
    if (!p.playbin) return true;
    GstElement* sink = nullptr;
    gdouble volume = 1;
    gboolean mute = FALSE;
    g_object_get(p.playbin, "audio-sink", &sink, "volume", &volume, "mute", &mute, nullptr);
    bool fake = false;
    if (sink) {
        GstElementFactory* factory = gst_element_get_factory(sink);
        fake = factory && std::string(gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory))) == "fakesink";
        // g_object_get hands out a new reference to the sink, which has to be given back.
        gst_object_unref(sink);
    }
    return fake && volume == 0 && mute;
}

foundation::ObservationToken VideoPlayer::observeEnd(std::function<void()> callback) {
    return endObservers_.add(std::move(callback));
}

foundation::ObservationToken VideoPlayer::observeFrame(std::function<void()> callback) {
    return frameObservers_.add(std::move(callback));
}

} // namespace media
