// FeedbackEffect end to end against a PulseAudio daemon of the test's own.
#include <gtest/gtest.h>

#include "packages/feedback/KTUIFeedback.hpp"
#include "platform/foundation/Shared.hpp"
#include "platform/media/HapticRecorder.hpp"
#include "platform/media/SystemAudioSession.hpp"
#include "platform/media/SystemSounds.hpp"
#include "platform/media/testing/PulseTestServer.hpp"

using foundation::Shared;
using media::testing::PulseTestServer;

namespace {

// Replaces the process's session, system sounds and haptic recorder for the length of one test.
// The haptic recorder is in place from construction, while the other two follow in useServer(),
// since they need the address of a running daemon.
class FeedbackOnAServer : public ::testing::Test {
  protected:
    // The sounds, the session and the haptics of the process, over a client of `server`.
    void useServer(const PulseTestServer& server) {
        // Session and sounds share this one client, so both talk to the same daemon.
        client = std::make_shared<media::PulseAudioClient>(server.serverString());
        session = std::make_shared<media::SystemAudioSession>(client);
        sounds = std::make_shared<media::SystemSounds>(client, media::SystemSoundTable::standard());
        sessionScope.emplace(session);
        soundsScope.emplace(sounds);
    }

    std::shared_ptr<media::PulseAudioClient> client;
    std::shared_ptr<media::SystemAudioSession> session;
    std::shared_ptr<media::SystemSounds> sounds;
    std::shared_ptr<media::HapticRecorder> haptics = std::make_shared<media::HapticRecorder>();
    Shared<media::HapticRecorder>::Override hapticScope{haptics};
    // Optional because there is no session to install until a server runs. Declared after the
    // objects they install, the scopes are destroyed before the fixture lets go of those objects.
    std::optional<Shared<media::AudioSession>::Override> sessionScope;
    std::optional<Shared<media::SystemSounds>::Override> soundsScope;
};

// Has to be a macro: GTEST_SKIP returns from the function it stands in, which must be the test
// body, and the server must stay a local of that body. The preprocessor splits a braced list at
// its commas, and __VA_ARGS__ puts it together again.
#define START_SERVER(server, ...)                                                                            \
    PulseTestServer server{__VA_ARGS__};                                                                     \
    if (!server.running()) GTEST_SKIP() << "no PulseAudio daemon: " << server.failure();                     \
    useServer(server)

} // namespace

TEST_F(FeedbackOnAServer, ATapIsHeardOnTheSpeakerWithItsHaptic) {
    START_SERVER(server);
    // Opened before the play call, so that the monitor is already listening when the short tap
    // starts.
    PulseTestServer::SinkMonitor monitor(server.serverString(), "varnel_null");
    ASSERT_TRUE(monitor.isOpen());
    auto haptic = HapticFeedback::impact(media::ImpactFeedbackStyle::light);
    FeedbackEffect::play(&SoundEffect::tap, &haptic);
    EXPECT_TRUE(monitor.hearsSoundWithin(4));
    EXPECT_EQ(session->category(), media::AudioSessionCategory::ambient);
    EXPECT_TRUE(session->isActive());
    EXPECT_EQ(haptics->events(), (std::vector<std::string>{"impact:0"}));
}

TEST_F(FeedbackOnAServer, AnotherProgramPlayingKeepsTheSoundOffAndTheSessionAlone) {
    START_SERVER(server);
    PulseTestServer::OtherClientStream music(server.serverString());
    ASSERT_TRUE(music.isOpen());
    auto haptic = HapticFeedback::selection();
    FeedbackEffect::play(&MessageTone::tritone, &haptic);
    EXPECT_TRUE(sounds->played().empty());
    // The category is still soloAmbient because play() stops at the other-audio check, before it
    // would set ambient.
    EXPECT_EQ(session->category(), media::AudioSessionCategory::soloAmbient);
    EXPECT_EQ(haptics->events(), (std::vector<std::string>{"selection"}));
}

TEST_F(FeedbackOnAServer, HeadphonesKeepTheSoundOff) {
    // Makes a sink with a headphone form factor the default, so that the session reports a private
    // route.
    START_SERVER(server, {"load-module module-null-sink sink_name=phones "
                          "sink_properties=device.form_factor=headphone",
                          "set-default-sink phones"});
    FeedbackEffect::play(&SoundEffect::tap, &VibrationFeedback::peek);
    // Vibrations are recorded with the system sounds, so the haptic shows up here while the tap's
    // 1104 is missing.
    EXPECT_EQ(sounds->played(), (std::vector<std::uint32_t>{1519})); // the vibration only
}
