/*
 * Plays one feedback from each of three generators and checks that the log names them in order,
 * with the variant where there is one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/HapticLog.hpp"
#include "platform/ui/ImpactFeedbackGenerator.hpp"
#include "platform/ui/NotificationFeedbackGenerator.hpp"
#include "platform/ui/SelectionFeedbackGenerator.hpp"

using namespace ui;

TEST(Haptics, GeneratorsRecordWhatTheyPlay) {
    // Entries left by earlier code would break the exact comparison below.
    haptics::clearLog();
    ImpactFeedbackGenerator(ImpactFeedbackGenerator::Style::light).impactOccurred();
    NotificationFeedbackGenerator().notificationOccurred(NotificationFeedbackGenerator::Type::error);
    SelectionFeedbackGenerator().selectionChanged();
    EXPECT_EQ(haptics::log(), (std::vector<std::string>{"impact.light", "notification.error", "selection"}));
}
