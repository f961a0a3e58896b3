/*
 * Checks which sound and haptic a feedback kind gives, how the sound switch and the haptic setting
 * each silence their own half, and how sound files are looked up. RecordingManager replaces
 * perform, where a request arrives as one sound pointer and one haptic pointer, and writes both
 * down as text. The tests call play or playFeedback and compare the newest record. The fixture
 * holds fresh settings, and a test that needs another value writes it before creating the manager
 * that should see it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/interface-kit/FeedbackManager.hpp"
#include "app/interface-kit/tests/support/FreshSettings.hpp"
#include "app/preferences/SettingsKeys.hpp"

namespace {

// Records what reaches the feedback package instead of playing it.
class RecordingManager : public FeedbackManager {
  public:
    using FeedbackManager::FeedbackManager;
    struct Played {
        std::string sound; // file name, "tap", or empty
        std::string
            haptic; // "impact:<style>", "notification:<type>", "selection", "vibration:<name>" or empty
    };
    std::vector<Played> played;

  protected:
    void perform(const SoundEmitting* sound, const HapticEmitting* haptic) override {
        Played p;
        // dynamic_cast of a null pointer gives null, so an absent sound or haptic matches no
        // branch and leaves its string empty. The stem drops the extension: Open.m4a is recorded
        // as Open.
        if (auto* file = dynamic_cast<const SoundURL*>(sound))
            p.sound = file->file().stem().string();
        else if (auto* effect = dynamic_cast<const SoundEffect*>(sound))
            p.sound = *effect == SoundEffect::tap ? "tap" : "other";
        if (auto* h = dynamic_cast<const HapticFeedback*>(haptic)) {
            const char* kinds[] = {"impact:", "notification:", "selection"};
            // The kind's number indexes kinds, so the three texts must stay in the order of
            // HapticFeedback::Kind.
            p.haptic = kinds[static_cast<int>(h->kind())];
            if (h->kind() != HapticFeedback::Kind::selection) p.haptic += std::to_string(h->rawValue());
        } else if (auto* v = dynamic_cast<const VibrationFeedback*>(haptic)) {
            p.haptic = "vibration:" + std::string(v->name());
        }
        played.push_back(p);
    }
};

struct FeedbackManagerTest : ::testing::Test {
    FreshSettings settings;
};

} // namespace

TEST_F(FeedbackManagerTest, EveryKindPlaysItsSoundAndHaptic) {
    struct Case {
        // An int, so that the trace prints a number; a std::uint8_t would be printed as a
        // character.
        int kind;
        const char* sound;
        const char* haptic;
    };
    // Impact styles: 0 light, 1 medium; notification types: 0 success, 1 warning, 2 error.
    const Case table[] = {
        {0, "tap-mellow", "impact:0"},
        {1, "Number", "impact:0"},
        {2, "Operators", ""},
        {3, "Error", "notification:2"},
        {4, "Bckspace", "impact:0"},
        {5, "Clear", "notification:1"},
        {6, "Bookmark", ""},
        {7, "Eqlto", "notification:0"},
        {8, "Open", "vibration:peek"},
        {9, "Open", "impact:1"},
        {10, "Alert", "vibration:pop"},
        {11, "Switch", ""},
        {12, "tap", "impact:0"},
        {13, "tap", "impact:0"},
        {14, "Success", "notification:0"},
        {15, "Quick_Action", "vibration:peek"},
        {16, "", "selection"},
        {17, "Tweet", ""},
        {18, "tap", "impact:0"},
        {200, "tap", "impact:0"},
    };
    RecordingManager manager(true);
    // Kind 200 lies beyond the run of 0 to 18 and gives the same tap and light impact as 12, 13
    // and 18.
    for (const Case& c : table) {
        SCOPED_TRACE(c.kind);
        // Cleared so that the size check counts the records of this call alone; that check also
        // guards the index 0 below it.
        manager.played.clear();
        manager.play(static_cast<std::uint8_t>(c.kind));
        ASSERT_EQ(manager.played.size(), 1u);
        EXPECT_EQ(manager.played[0].sound, c.sound);
        EXPECT_EQ(manager.played[0].haptic, c.haptic);
    }
}

TEST_F(FeedbackManagerTest, SoundsAndHapticsFollowTheirSwitches) {
    // Kind 9 has both halves in the table above, Open and impact:1, so the half that is missing
    // shows which switch took effect.
    RecordingManager quiet(false);
    quiet.play(9);
    EXPECT_EQ(quiet.played.back().sound, "");
    EXPECT_EQ(quiet.played.back().haptic, "impact:1");

    settings->setIsHapticEnabled(false);
    RecordingManager loud(true);
    loud.play(9);
    EXPECT_EQ(loud.played.back().sound, "Open");
    EXPECT_EQ(loud.played.back().haptic, "");
    loud.play(16); // a kind without a sound, with haptics off: nothing at all
    // The record before this one said Open, so an empty sound here shows that perform is called
    // even when there is nothing to play.
    EXPECT_EQ(loud.played.back().sound, "");
    EXPECT_EQ(loud.played.back().haptic, "");
}

TEST_F(FeedbackManagerTest, SoundsAreOffUntilTheSettingSaysOnAndAreReadOnce) {
    EXPECT_FALSE(FeedbackManager::makeShared()->soundEnabled());
    settings->appGroupDefaults().setBool(true, SettingsKey::feedbackEnabled);
    auto manager = FeedbackManager::makeShared();
    EXPECT_TRUE(manager->soundEnabled());
    // The manager took the setting when it was made, so a later change does not reach it.
    settings->appGroupDefaults().setBool(false, SettingsKey::feedbackEnabled);
    EXPECT_TRUE(manager->soundEnabled());

    foundation::Shared<FeedbackManager>::Override scope(manager);
    EXPECT_EQ(&FeedbackManager::shared(), manager.get());
}

TEST_F(FeedbackManagerTest, SoundFilesAreFoundByNameAndAMissingOneGivesTheHapticAlone) {
    for (const char* name : {"Open.m4a", "tap-mellow.aif", "Switch.mp3", "Eqlto.wav", "Tweet.caf"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(FeedbackManager::soundFile(name));
    }
    EXPECT_FALSE(FeedbackManager::soundFile("Missing.m4a"));
    // Open.m4a exists, as the loop above shows, but a name that climbs out of the directory finds
    // nothing.
    EXPECT_FALSE(FeedbackManager::soundFile("../Open.m4a"));

    RecordingManager manager(true);
    manager.playFeedback({std::string("Missing.m4a"), HapticFeedback::selection()});
    EXPECT_EQ(manager.played.back().sound, "");
    EXPECT_EQ(manager.played.back().haptic, "selection");
}
