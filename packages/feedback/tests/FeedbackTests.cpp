/*
 * Checks the feedback package against fakes, from the choice to play down to the identifiers that
 * reach the system sounds. The fixture installs a fake session and player and recorders for sounds
 * and haptics; a test sets the session's state, plays, and compares the recorded calls. Vibrations
 * count as sounds here, since they are played through the system sounds, while generator haptics
 * have a record of their own. The last test stands apart from the fixture and checks the bundled
 * sound files.
 */
#include <gtest/gtest.h>

#include "packages/feedback/KTUIFeedback.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/Shared.hpp"
#include "platform/media/FakeAudioSession.hpp"
#include "platform/media/FakeQueuePlayer.hpp"
#include "platform/media/HapticRecorder.hpp"
#include "platform/media/PcmSound.hpp"
#include "platform/media/SystemSounds.hpp"
#include "platform/testing/Testing.hpp"

using foundation::Shared;
using media::AudioPortType;

namespace {

// Fakes for the session and the player; system sounds and haptics recorded, nothing heard.
class Feedback : public ::testing::Test {
  protected:
    std::vector<std::uint32_t> sounds() const { return systemSounds->played(); }
    std::vector<std::string> haptics() const { return hapticRecorder->events(); }
    // Leaves the player's records and the captured console lines as they are; only sounds, haptics
    // and session calls start afresh.
    void clearRecords() {
        systemSounds->clear();
        hapticRecorder->clear();
        session->calls.clear();
    }

    std::shared_ptr<media::FakeAudioSession> session = std::make_shared<media::FakeAudioSession>();
    std::shared_ptr<media::FakeQueuePlayer> player = std::make_shared<media::FakeQueuePlayer>();
    std::shared_ptr<media::SystemSounds> systemSounds = std::make_shared<media::SystemSounds>();
    std::shared_ptr<media::HapticRecorder> hapticRecorder = std::make_shared<media::HapticRecorder>();
    // The scopes come after the fakes they install, so they are destroyed first, while the fakes
    // still exist.
    Shared<media::AudioSession>::Override sessionScope{session};
    Shared<media::QueuePlayer>::Override playerScope{player};
    Shared<media::SystemSounds>::Override soundsScope{systemSounds};
    Shared<media::HapticRecorder>::Override hapticScope{hapticRecorder};
    varnel_testing::ConsoleCapture console;
};

} // namespace

TEST_F(Feedback, SoundAndHapticOnTheSpeaker) {
    auto haptic = HapticFeedback::impact(media::ImpactFeedbackStyle::light);
    FeedbackEffect::play(&SoundEffect::tap, &haptic);
    // The order is part of the check: the category is set before the session is activated.
    EXPECT_EQ(session->calls, (std::vector<std::string>{"category:ambient", "active:1"}));
    EXPECT_EQ(sounds(), (std::vector<std::uint32_t>{1104}));
    EXPECT_EQ(haptics(), (std::vector<std::string>{"impact:0"}));
}

TEST_F(Feedback, PrivateRoutesKeepOnlyTheHaptic) {
    for (auto port : {AudioPortType::headphones, AudioPortType::headsetMic, AudioPortType::bluetoothA2DP,
                      AudioPortType::bluetoothHFP}) {
        SCOPED_TRACE(media::name(port));
        // All ports share one fixture, so the records of the previous round have to go before the
        // exact comparisons below.
        clearRecords();
        // The speaker comes first in the list, which shows that a private port further along still
        // silences the sound.
        session->route = {{AudioPortType::builtInSpeaker, port}};
        FeedbackEffect::play(&MessageTone::ding, &VibrationFeedback::pop);
        EXPECT_EQ(sounds(), (std::vector<std::uint32_t>{1520})); // the vibration only
        // The route is checked before the session is set up, so not even the category call is
        // made.
        EXPECT_TRUE(session->calls.empty());
    }
    // An empty route and other outputs pass.
    for (const auto& route :
         {media::AudioRouteDescription{}, media::AudioRouteDescription{{AudioPortType::HDMI}}}) {
        // Also drops the 1520 left by the last private port, which would otherwise precede the
        // 1000 expected here.
        systemSounds->clear();
        session->route = route;
        FeedbackEffect::play(&MessageTone::ding, nullptr);
        EXPECT_EQ(sounds(), (std::vector<std::uint32_t>{1000}));
    }
}

TEST_F(Feedback, OtherAudioLeavesTheSessionAlone) {
    // The fake's route is left as it was, so the other audio is what holds the sound back.
    session->otherAudioPlaying = true;
    auto haptic = HapticFeedback::selection();
    SoundURL file("/sounds/Number.wav");
    FeedbackEffect::play(&file, &haptic);
    EXPECT_TRUE(session->calls.empty());
    EXPECT_TRUE(player->played.empty());
    EXPECT_EQ(haptics(), (std::vector<std::string>{"selection"}));
    // A sound held back by other audio is not a failure, so no message is printed.
    EXPECT_TRUE(console.lines().empty());
}

TEST_F(Feedback, AFailingSessionSkipsTheSoundWithAConsoleLine) {
    auto haptic = HapticFeedback::notification(media::NotificationFeedbackType::error);
    // First round: the category call fails, and the && in play() then skips the activation.
    session->failCategory = true;
    FeedbackEffect::play(&SoundEffect::selection, &haptic);
    EXPECT_EQ(session->calls, (std::vector<std::string>{"category:ambient"})); // not activated
    session->failCategory = false;
    // Second round: the category is accepted and the activation fails, which must lead to the same
    // result.
    session->failActivation = true;
    FeedbackEffect::play(&SoundEffect::selection, &haptic);
    EXPECT_TRUE(sounds().empty());
    // One event for each round, as the haptic does not depend on the sound; an error is type 2.
    EXPECT_EQ(haptics(), (std::vector<std::string>{"notification:2", "notification:2"}));
    EXPECT_EQ(console.lines(), (std::vector<std::string>{"Couldn't play a sound", "Couldn't play a sound"}));
    FeedbackEffect::play(nullptr, nullptr); // nothing at all
    // Still the two lines from before: a null sound is not reported as one that couldn't play.
    EXPECT_EQ(console.lines().size(), 2u);
}

TEST_F(Feedback, ASecondSoundFileReplacesTheFirst) {
    SoundURL first("/sounds/Open.wav"), second("/sounds/Clear.wav");
    FeedbackEffect::play(&first, nullptr);
    FeedbackEffect::play(&second, nullptr);
    // The queue holds just the second file, because each play empties it first; the list of played
    // files below keeps both.
    EXPECT_EQ(player->items, (std::vector<std::filesystem::path>{"/sounds/Clear.wav"}));
    EXPECT_EQ(player->played, (std::vector<std::filesystem::path>{"/sounds/Open.wav", "/sounds/Clear.wav"}));
    // Once for each play, the first one included, although nothing of this test was queued yet.
    EXPECT_EQ(player->removeAllCount, 2);
    EXPECT_FLOAT_EQ(player->volume, 0.5f);
}

TEST_F(Feedback, RawValuesAndVibrations) {
    EXPECT_EQ(MessageTone::allCases().size(), 40u);
    // Three probes of the lookup: a value from the middle of the list, then its first and last
    // entries.
    EXPECT_EQ(MessageTone::fromRawValue(1000), MessageTone::ding);
    EXPECT_EQ(MessageTone::fromRawValue(1375), MessageTone::note);
    EXPECT_EQ(MessageTone::fromRawValue(1036), MessageTone::update);
    EXPECT_FALSE(MessageTone::fromRawValue(999));
    // Pins the case order: index 31 is the 32nd entry, so moving or inserting a tone before it
    // breaks this check.
    EXPECT_EQ(MessageTone::allCases()[31].rawValue(), 1032); // suspence
    EXPECT_EQ(SoundEffect::fromRawValue(1306), SoundEffect::selection);
    // 1000 is a message tone but no sound effect; the two lookups accept separate sets.
    EXPECT_FALSE(SoundEffect::fromRawValue(1000));
    EXPECT_EQ(VibrationFeedback::peek.systemSoundID(), VibrationFeedback::selection.systemSoundID());
    // Same identifier, different name: the two vibrations must not compare equal.
    EXPECT_FALSE(VibrationFeedback::peek == VibrationFeedback::selection);
    for (const auto* v :
         {&VibrationFeedback::selection, &VibrationFeedback::impact, &VibrationFeedback::notification,
          &VibrationFeedback::peek, &VibrationFeedback::pop, &VibrationFeedback::cancelled,
          &VibrationFeedback::tryAgain, &VibrationFeedback::failed})
        v->generateFeedback();
    // Follows the order of the loop above, with 1519, 1520 and 1521 coming twice because two names
    // share each of them.
    EXPECT_EQ(sounds(), (std::vector<std::uint32_t>{1519, 1520, 1521, 1519, 1520, 1521, 1102, 1107}));
}

TEST_F(Feedback, HapticGeneratorsByStyleAndType) {
    // Runs one step past the last style: 0 to 4 fire and 5 must do nothing, like the -1 below.
    for (int style = 0; style <= 5; ++style)
        HapticFeedback::impact(style).generateFeedback();
    HapticFeedback::impact(-1).generateFeedback();
    HapticFeedback::notification(media::NotificationFeedbackType::warning).generateFeedback();
    // Preparing is recorded as an event of its own and does not fire the generator.
    HapticFeedback::impact(media::ImpactFeedbackStyle::rigid).prepare();
    // Nine calls above leave seven events, since styles 5 and -1 give none.
    EXPECT_EQ(haptics(), (std::vector<std::string>{"impact:0", "impact:1", "impact:2", "impact:3", "impact:4",
                                                   "notification:1", "impact-prepare:4"}));
}

TEST(FeedbackResources, EverySoundDecodes) {
    auto dir = foundation::Bundle::codeResourcePath();
    // An assertion, not an expectation, because the path is dereferenced next.
    ASSERT_TRUE(dir);
    auto bundle = foundation::Bundle::open(*dir / "KTUIFeedback_KTUIFeedback.bundle");
    ASSERT_TRUE(bundle);
    const std::pair<const char*, const char*> files[] = {
        {"Error", "wav"},     {"Bckspace", "wav"},     {"Clear", "wav"},      {"Number", "wav"},
        {"Operators", "caf"}, {"Quick_Action", "wav"}, {"Open", "wav"},       {"Switch", "mp3"},
        {"Success", "wav"},   {"Alert", "wav"},        {"tap-mellow", "aif"}, {"Bookmark", "caf"},
        {"Eqlto", "wav"},     {"Tweet", "caf"}};
    for (const auto& [name, extension] : files) {
        // Adds the file's name to a failure message, which would otherwise not tell which round of
        // the loop failed.
        SCOPED_TRACE(name);
        auto path = bundle->pathForResource(name, extension);
        ASSERT_TRUE(path);
        // Where decoding is not available, the test still checks that each file is in the bundle.
        if (!media::PcmSound::canDecode()) continue;
        auto decoded = media::PcmSound::decode(*path);
        ASSERT_TRUE(decoded);
        // The bounds rule out a nearly empty result and hold each sound below a duration of 1.0.
        EXPECT_GT(decoded->samples.size(), 500u);
        EXPECT_LT(decoded->duration(), 1.0);
    }
}
