#include <gtest/gtest.h>

#include "packages/feedback/KTUIFeedback.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/media/AudioSession.hpp"
#include "platform/media/QueuePlayer.hpp"
#include "platform/testing/Testing.hpp"

using media::AudioPortType;

namespace {

class Feedback : public ::testing::Test {
  protected:
    void SetUp() override {
        media::AudioSession::setShared(session);
        media::QueuePlayer::setShared(player);
        media::SystemSounds::shared().clear();
        media::HapticRecorder::shared().clear();
    }
    void TearDown() override {
        media::AudioSession::setShared(nullptr);
        media::QueuePlayer::setShared(nullptr);
    }
    std::vector<std::uint32_t> sounds() const { return media::SystemSounds::shared().played(); }
    std::vector<std::string> haptics() const { return media::HapticRecorder::shared().events(); }

    std::shared_ptr<media::FakeAudioSession> session = std::make_shared<media::FakeAudioSession>();
    std::shared_ptr<media::FakeQueuePlayer> player = std::make_shared<media::FakeQueuePlayer>();
    varnel_testing::ConsoleCapture console;
};

} // namespace

TEST_F(Feedback, SoundAndHapticOnTheSpeaker) {
    auto haptic = HapticFeedback::impact(media::ImpactFeedbackStyle::light);
    FeedbackEffect::play(&SoundEffect::tap, &haptic);
    EXPECT_EQ(session->calls, (std::vector<std::string>{"category:ambient", "active:1"}));
    EXPECT_EQ(sounds(), (std::vector<std::uint32_t>{1104}));
    EXPECT_EQ(haptics(), (std::vector<std::string>{"impact:0"}));
}

TEST_F(Feedback, PrivateRoutesKeepOnlyTheHaptic) {
    for (auto port : {AudioPortType::headphones, AudioPortType::headsetMic, AudioPortType::bluetoothA2DP,
                      AudioPortType::bluetoothHFP}) {
        SCOPED_TRACE(static_cast<int>(port));
        media::SystemSounds::shared().clear();
        media::HapticRecorder::shared().clear();
        session->calls.clear();
        session->route = {{AudioPortType::builtInSpeaker, port}};
        FeedbackEffect::play(&MessageTone::ding, &VibrationFeedback::pop);
        EXPECT_EQ(sounds(), (std::vector<std::uint32_t>{1520})); // the vibration only
        EXPECT_TRUE(session->calls.empty());
    }
    // An empty route and other outputs pass.
    for (auto route : {media::AudioRouteDescription{}, media::AudioRouteDescription{{AudioPortType::HDMI}}}) {
        media::SystemSounds::shared().clear();
        session->route = route;
        FeedbackEffect::play(&MessageTone::ding, nullptr);
        EXPECT_EQ(sounds(), (std::vector<std::uint32_t>{1000}));
    }
}

TEST_F(Feedback, OtherAudioLeavesTheSessionAlone) {
    session->otherAudioPlaying = true;
    auto haptic = HapticFeedback::selection();
    SoundURL file("/sounds/Number.wav");
    FeedbackEffect::play(&file, &haptic);
    EXPECT_TRUE(session->calls.empty());
    EXPECT_TRUE(player->played.empty());
    EXPECT_EQ(haptics(), (std::vector<std::string>{"selection"}));
    EXPECT_TRUE(console.lines().empty());
}

TEST_F(Feedback, AFailingSessionSkipsTheSoundWithAConsoleLine) {
    auto haptic = HapticFeedback::notification(media::NotificationFeedbackType::error);
    session->failCategory = true;
    FeedbackEffect::play(&SoundEffect::selection, &haptic);
    EXPECT_EQ(session->calls, (std::vector<std::string>{"category:ambient"})); // not activated
    session->failCategory = false;
    session->failActivation = true;
    FeedbackEffect::play(&SoundEffect::selection, &haptic);
    EXPECT_TRUE(sounds().empty());
    EXPECT_EQ(haptics(), (std::vector<std::string>{"notification:2", "notification:2"}));
    EXPECT_EQ(console.lines(), (std::vector<std::string>{"Couldn't play a sound", "Couldn't play a sound"}));
    FeedbackEffect::play(nullptr, nullptr); // nothing at all
    EXPECT_EQ(console.lines().size(), 2u);
}

TEST_F(Feedback, ASecondSoundFileReplacesTheFirst) {
    SoundURL first("/sounds/Open.wav"), second("/sounds/Clear.wav");
    FeedbackEffect::play(&first, nullptr);
    FeedbackEffect::play(&second, nullptr);
    EXPECT_EQ(player->items, (std::vector<std::filesystem::path>{"/sounds/Clear.wav"}));
    EXPECT_EQ(player->played, (std::vector<std::filesystem::path>{"/sounds/Open.wav", "/sounds/Clear.wav"}));
    EXPECT_EQ(player->removeAllCount, 2);
    EXPECT_FLOAT_EQ(player->volume, 0.5f);
}

TEST_F(Feedback, RawValuesAndVibrations) {
    EXPECT_EQ(MessageTone::allCases().size(), 40u);
    EXPECT_EQ(MessageTone::fromRawValue(1000), MessageTone::ding);
    EXPECT_EQ(MessageTone::fromRawValue(1375), MessageTone::note);
    EXPECT_EQ(MessageTone::fromRawValue(1036), MessageTone::update);
    EXPECT_FALSE(MessageTone::fromRawValue(999));
    EXPECT_EQ(MessageTone::allCases()[31].rawValue(), 1032); // suspence
    EXPECT_EQ(SoundEffect::fromRawValue(1306), SoundEffect::selection);
    EXPECT_FALSE(SoundEffect::fromRawValue(1000));
    EXPECT_EQ(VibrationFeedback::peek.systemSoundID(), VibrationFeedback::selection.systemSoundID());
    EXPECT_FALSE(VibrationFeedback::peek == VibrationFeedback::selection);
    for (const auto* v :
         {&VibrationFeedback::selection, &VibrationFeedback::impact, &VibrationFeedback::notification,
          &VibrationFeedback::peek, &VibrationFeedback::pop, &VibrationFeedback::cancelled,
          &VibrationFeedback::tryAgain, &VibrationFeedback::failed})
        v->generateFeedback();
    EXPECT_EQ(sounds(), (std::vector<std::uint32_t>{1519, 1520, 1521, 1519, 1520, 1521, 1102, 1107}));
}

TEST_F(Feedback, HapticGeneratorsByStyleAndType) {
    for (int style = 0; style <= 5; ++style)
        HapticFeedback::impact(style).generateFeedback();
    HapticFeedback::impact(-1).generateFeedback();
    HapticFeedback::notification(media::NotificationFeedbackType::warning).generateFeedback();
    HapticFeedback::impact(media::ImpactFeedbackStyle::rigid).prepare();
    EXPECT_EQ(haptics(), (std::vector<std::string>{"impact:0", "impact:1", "impact:2", "impact:3", "impact:4",
                                                   "notification:1", "impact-prepare:4"}));
}

TEST(FeedbackResources, EverySoundDecodes) {
    auto dir = foundation::Bundle::codeResourcePath();
    ASSERT_TRUE(dir);
    auto bundle = foundation::Bundle::open(*dir / "KTUIFeedback_KTUIFeedback.bundle");
    ASSERT_TRUE(bundle);
    const std::pair<const char*, const char*> files[] = {
        {"Error", "wav"},     {"Bckspace", "wav"},     {"Clear", "wav"},      {"Number", "wav"},
        {"Operators", "caf"}, {"Quick_Action", "wav"}, {"Open", "wav"},       {"Switch", "mp3"},
        {"Success", "wav"},   {"Alert", "wav"},        {"tap-mellow", "aif"}, {"Bookmark", "caf"},
        {"Eqlto", "wav"},     {"Tweet", "caf"}};
    for (const auto& [name, extension] : files) {
        SCOPED_TRACE(name);
        auto path = bundle->pathForResource(name, extension);
        ASSERT_TRUE(path);
        if (!media::SystemQueuePlayer::hasAudioBackend()) continue;
        auto decoded = media::SystemQueuePlayer::decode(*path);
        ASSERT_TRUE(decoded);
        EXPECT_GT(decoded->samples.size(), 500u);
        EXPECT_LT(decoded->samples.size(), 22050u); // under a second
    }
}

TEST(FeedbackResources, TheSystemPlayerIsSilentWithoutAServer) {
    // Cutting off and queueing never blocks, whether or not a sound server answers.
    media::SystemQueuePlayer player;
    varnel_testing::ScopedEnv noServer("PULSE_SERVER", "unix:/nonexistent/varnel-test");
    player.insert("/nonexistent.wav");
    player.play();
    player.removeAllItems();
    EXPECT_FALSE(media::SystemQueuePlayer::decode("/nonexistent.wav"));
}
