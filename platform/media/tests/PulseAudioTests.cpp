// The sound-server backend against a PulseAudio daemon of the test's own (skipped where none starts),
// and without any server.
#include <gtest/gtest.h>

#include "platform/foundation/Bundle.hpp"
#include "platform/media/PulseAudioClient.hpp"
#include "platform/media/SystemAudioSession.hpp"
#include "platform/media/SystemQueuePlayer.hpp"
#include "platform/media/SystemSounds.hpp"
#include "platform/media/testing/PulseTestServer.hpp"

using media::AudioPortType;
using media::PulseAudioClient;
using media::testing::PulseTestServer;

namespace {

// Put this straight in a test's body: GTEST_SKIP returns from the enclosing function, and the
// server object must live until the test ends. The arguments after the name go to the
// PulseTestServer constructor. A braced list with commas passes too, because the preprocessor
// splits it and __VA_ARGS__ joins it again.
#define START_SERVER(server, ...)                                                                            \
    PulseTestServer server{__VA_ARGS__};                                                                     \
    if (!server.running()) GTEST_SKIP() << "no PulseAudio daemon: " << server.failure()

std::filesystem::path ourSound(const char* name) {
    return *foundation::Bundle::codeResourcePath() / "SystemSounds.bundle" / (std::string(name) + ".oga");
}

} // namespace

TEST(PulseAudio, WithoutAServerEverythingIsSilentAndNothingFails) {
    // Nothing listens at this socket path, so the client starts without a connection and every
    // later step runs on that one client.
    auto client = std::make_shared<PulseAudioClient>("unix:/nonexistent/varnel-test/native");
    EXPECT_FALSE(client->isConnected());
    EXPECT_FALSE(client->defaultSink());
    EXPECT_FALSE(client->isOtherClientPlaying());
    auto sound = media::PcmSound::decode(ourSound("tap"));
    // An empty PcmSound stands in when decoding gives nothing, so play is called either way. Its
    // answer of 0 is the id that means nothing was started.
    EXPECT_EQ(client->play(std::make_shared<const media::PcmSound>(sound.value_or(media::PcmSound{})), "tap"),
              0u);

    media::SystemAudioSession session(client);
    EXPECT_TRUE(session.currentRoute().outputs.empty()); // an empty route lets interface sounds pass
    EXPECT_FALSE(session.isOtherAudioPlaying());
    EXPECT_TRUE(session.setCategory(media::AudioSessionCategory::ambient));
    EXPECT_TRUE(session.setActive(true));

    // One item exists and the other does not, and neither may make the player count as playing
    // when no server is there.
    auto player = std::make_shared<media::SystemQueuePlayer>(client);
    player->insert(ourSound("tap"));
    player->insert("/nonexistent.wav");
    player->play();
    EXPECT_FALSE(player->isPlaying());
    player->removeAllItems();

    media::SystemSounds sounds(client, media::SystemSoundTable::standard());
    sounds.play(1104);
    // The history keeps what was asked for, not what was heard: 1104 is listed although no sound
    // came out.
    EXPECT_EQ(sounds.played(), (std::vector<std::uint32_t>{1104}));
}

TEST(PulseAudio, AnotherClientsStreamIsOtherAudioOurOwnIsNot) {
    START_SERVER(server);
    auto client = std::make_shared<PulseAudioClient>(server.serverString());
    media::SystemAudioSession session(client);
    EXPECT_FALSE(session.isOtherAudioPlaying());
    {
        // The stream lives only in this block, and leaving it is what ends the other client's
        // audio.
        PulseTestServer::OtherClientStream music(server.serverString());
        ASSERT_TRUE(music.isOpen());
        EXPECT_TRUE(session.isOtherAudioPlaying());
    }
    // The other client's goodbye travels on its own connection: ask (each question a round trip
    // to the server) until the server has dropped its stream.
    bool otherAudio = true;
    // The limit of 2000 questions turns a stream that never goes away into a failed expectation
    // instead of an endless loop.
    for (int i = 0; i < 2000 && otherAudio; ++i)
        otherAudio = session.isOtherAudioPlaying();
    EXPECT_FALSE(otherAudio);

    // A sound of ours playing is no other audio.
    auto sound = media::PcmSound::decode(ourSound("suspence"));
    ASSERT_TRUE(sound);
    auto id = client->play(std::make_shared<const media::PcmSound>(*sound), "suspence");
    EXPECT_NE(id, 0u);
    EXPECT_EQ(client->activePlaybacks(), 1);
    EXPECT_FALSE(session.isOtherAudioPlaying());
    // The count must be back at zero on return from stop, as the next line asks without waiting.
    client->stop(id);
    EXPECT_EQ(client->activePlaybacks(), 0);
}

TEST(PulseAudio, ASystemSoundIsPlayedToTheSink) {
    START_SERVER(server);
    // The monitor listens before anything is played, so it cannot miss the start of the sound. The
    // silent check that follows shows that what it hears later comes from the play call.
    PulseTestServer::SinkMonitor monitor(server.serverString(), "varnel_null");
    ASSERT_TRUE(monitor.isOpen());
    EXPECT_FALSE(monitor.hearsSoundWithin(0.1)); // silence before
    media::SystemSounds sounds(std::make_shared<PulseAudioClient>(server.serverString()),
                               media::SystemSoundTable::standard());
    sounds.play(1104);
    EXPECT_TRUE(monitor.hearsSoundWithin(4));
}

TEST(PulseAudio, TheRouteIsTheDefaultSinksPort) {
    // This server has a headphone sink that is loaded but not the default. The route must
    // therefore come from varnel_null, and not from whichever sink names a form factor.
    START_SERVER(server, {"load-module module-null-sink sink_name=phones "
                          "sink_properties=device.form_factor=headphone"});
    auto client = std::make_shared<PulseAudioClient>(server.serverString());
    media::SystemAudioSession session(client);
    auto sink = client->defaultSink();
    ASSERT_TRUE(sink);
    EXPECT_EQ(sink->sinkName, "varnel_null");
    EXPECT_EQ(session.currentRoute(), (media::AudioRouteDescription{{AudioPortType::builtInSpeaker}}));

    // The second server loads the same headphone sink and also makes it the default, which alone
    // turns the route from the speaker to headphones. Both servers run side by side, and each
    // client finds its own through its server string.
    START_SERVER(phones, {"load-module module-null-sink sink_name=phones "
                          "sink_properties=device.form_factor=headphone",
                          "set-default-sink phones"});
    media::SystemAudioSession onPhones(std::make_shared<PulseAudioClient>(phones.serverString()));
    EXPECT_EQ(onPhones.currentRoute(), (media::AudioRouteDescription{{AudioPortType::headphones}}));
}

TEST(PulseAudio, TheQueuePlayerPlaysItsItemsInTurnAndIsCutOff) {
    START_SERVER(server);
    auto client = std::make_shared<PulseAudioClient>(server.serverString());
    PulseTestServer::SinkMonitor monitor(server.serverString(), "varnel_null");
    auto player = std::make_shared<media::SystemQueuePlayer>(client);
    player->setVolume(0.5f);
    player->insert(ourSound("suspence")); // long enough to be still sounding when asked
    player->insert(ourSound("selection"));
    player->play();
    // The player counts as playing right after play returns, before the monitor has heard
    // anything.
    EXPECT_TRUE(player->isPlaying());
    EXPECT_TRUE(monitor.hearsSoundWithin(4));
    // Both items play out, one after the other (the monitor's audio paces the wait).
    for (int i = 0; i < 400 && player->isPlaying(); ++i)
        monitor.hearsSoundWithin(0.01, 32767);
    // The loop above ends when the player stops or after 400 rounds, so a player that never
    // finishes fails here.
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(client->activePlaybacks(), 0);

    // The same player is used again after its queue has run out, and it must start the newly added
    // item.
    player->insert(ourSound("suspence"));
    player->play();
    // The playback must be under way here, otherwise the zero after removeAllItems would prove
    // nothing.
    EXPECT_EQ(client->activePlaybacks(), 1);
    player->removeAllItems(); // cuts it off
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(client->activePlaybacks(), 0);
}

TEST(PulseAudio, AServerThatStopsAnsweringDoesNotHangTheCaller) {
    START_SERVER(server);
    auto client = std::make_shared<PulseAudioClient>(server.serverString());
    media::SystemAudioSession session(client);
    // The route is read once while the server still answers, so the empty route further down can
    // only come from the pause.
    ASSERT_EQ(session.currentRoute().outputs.size(), 1u);
    // A paused server is a different case from a missing one: the connection was made and stays in
    // place, but replies no longer come.
    server.pause();
    // The question times out (two seconds) and the server counts as gone: no route, no other
    // audio, nothing played, without waiting again.
    EXPECT_TRUE(session.currentRoute().outputs.empty());
    EXPECT_FALSE(client->isConnected());
    EXPECT_FALSE(session.isOtherAudioPlaying());
    server.resume();
}
