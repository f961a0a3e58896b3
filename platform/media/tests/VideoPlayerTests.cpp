/*
 * Plays a tiny clip and checks its frames, its silence and its looping, then checks that a missing
 * file never starts. The clip is encoded on the spot by a GStreamer pipeline into a temporary
 * folder. Both players run with realTime off, and the first test turns the main run loop itself
 * until the clip has ended three times.
 */
#include <memory>

#include <gst/gst.h>
#include <gtest/gtest.h>

#include "platform/foundation/RunLoop.hpp"
#include "platform/media/GStreamerSupport.hpp"
#include "platform/media/VideoPlayer.hpp"
#include "platform/testing/Testing.hpp"

namespace {

// A clip of five frames, made for the test.
std::filesystem::path makeClip(const std::filesystem::path& folder) {
    const auto file = folder / "clip.mp4";
    // GStreamer has to be initialised before gst_parse_launch may be called.
    media::initialiseGStreamer();
    const std::string description =
        "videotestsrc num-buffers=5 ! video/x-raw,width=64,height=48,framerate=10/1 ! videoconvert ! "
        "avenc_mpeg4 ! "
        "mp4mux ! filesink location=\"" +
        file.string() + "\"";
    GstElement* pipeline = gst_parse_launch(description.c_str(), nullptr);
    if (!pipeline) return {};
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    GstBus* bus = gst_element_get_bus(pipeline);
    // Going to PLAYING only starts the work, so the bus is awaited for up to ten seconds. The file
    // is complete only at end of stream, when mp4mux writes its index; an error or a timeout,
    // which gives null, makes the function return an empty path.
    GstMessage* done = gst_bus_timed_pop_filtered(
        bus, 10 * GST_SECOND, static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    const bool ok = done && GST_MESSAGE_TYPE(done) == GST_MESSAGE_EOS;
    if (done) gst_message_unref(done);
    gst_object_unref(bus);
    // An element must be back in the NULL state before its last reference is dropped.
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    return ok ? file : std::filesystem::path{};
}

TEST(VideoPlayerTest, PlaysFramesSilentlyAndLoopsAtTheEnd) {
    varnel_testing::TempDir dir;
    const auto clip = makeClip(dir.path());
    ASSERT_FALSE(clip.empty());
    auto player = media::VideoPlayer::make({.realTime = false});
    int ends = 0;
    // The looping is done by this handler and not by the player: it rewinds and plays again, so a
    // count of three also proves that playback restarts after an end.
    auto loop = player->observeEnd([&] {
        ++ends;
        player->seekToStart();
        player->play();
    });
    player->replaceCurrentItem(clip);
    player->play();
    EXPECT_TRUE(player->isSilent());
    ASSERT_TRUE(foundation::RunLoop::main().runUntil([&] { return ends >= 3; }, 10));
    const auto frame = player->currentFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->size(), (graphics::Size{64, 48}));
}

TEST(VideoPlayerTest, AMissingFileNeverPlays) {
    varnel_testing::TempDir dir;
    auto player = media::VideoPlayer::make({.realTime = false});
    player->replaceCurrentItem(dir.path() / "missing.mp4");
    player->play();
    // Seeking with nothing loaded must do no harm and must not start playback.
    player->seekToStart();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FALSE(player->currentFrame());
}

} // namespace
