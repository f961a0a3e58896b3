/*
 * Checks that event histories stay bounded and keep the newest entries, first on the bare ring and
 * then on the system sounds and the haptic recorder. The feedback generators are not handed a
 * recorder: they find it through the shared instance, which the second test overrides for its own
 * scope.
 */
#include <gtest/gtest.h>

#include "platform/foundation/Shared.hpp"
#include "platform/media/HapticRecorder.hpp"
#include "platform/media/ImpactFeedbackGenerator.hpp"
#include "platform/media/NotificationFeedbackGenerator.hpp"
#include "platform/media/RecentEvents.hpp"
#include "platform/media/SelectionFeedbackGenerator.hpp"
#include "platform/media/SystemSounds.hpp"

using media::RecentEvents;

TEST(RecentEvents, KeepsTheLatestInOrder) {
    RecentEvents<int> ring(3);
    EXPECT_TRUE(ring.events().empty());
    ring.push(1);
    ring.push(2);
    EXPECT_EQ(ring.events(), (std::vector<int>{1, 2}));
    for (int i = 3; i <= 7; ++i)
        ring.push(i);
    // With room for three, pushing 1 to 7 leaves 5, 6 and 7, while the total of 7 also counts the
    // four that were dropped.
    EXPECT_EQ(ring.events(), (std::vector<int>{5, 6, 7}));
    EXPECT_EQ(ring.total(), 7u);
    ring.clear();
    EXPECT_TRUE(ring.events().empty());
    ring.push(8);
    EXPECT_EQ(ring.events(), (std::vector<int>{8}));
    EXPECT_EQ(RecentEvents<int>(0).capacity(), 1u); // never a ring of nothing
}

TEST(RecentEvents, ARecorderUsedForLongStaysBounded) {
    media::SystemSounds sounds; // no client: recorded, silent
    for (std::uint32_t i = 0; i < 10'000; ++i)
        sounds.play(i);
    auto played = sounds.played();
    ASSERT_EQ(played.size(), media::SystemSounds::kRecentCapacity);
    // The identifiers start at 0 and rise by one, so the oldest one kept equals the number
    // dropped.
    EXPECT_EQ(played.front(), 10'000 - media::SystemSounds::kRecentCapacity);
    EXPECT_EQ(played.back(), 9'999u);

    auto recorder = std::make_shared<media::HapticRecorder>(4);
    foundation::Shared<media::HapticRecorder>::Override scope(recorder);
    media::ImpactFeedbackGenerator heavy(media::ImpactFeedbackStyle::heavy);
    heavy.prepare();
    for (int i = 0; i < 1000; ++i)
        heavy.impactOccurred();
    media::NotificationFeedbackGenerator().notificationOccurred(media::NotificationFeedbackType::success);
    media::SelectionFeedbackGenerator selection;
    selection.prepare();
    selection.selectionChanged();
    // The recorder holds four events: the last three calls and the final one of the 1000 impacts
    // fill it, so nothing older remains.
    EXPECT_EQ(recorder->events(),
              (std::vector<std::string>{"impact:2", "notification:0", "selection-prepare", "selection"}));
}
