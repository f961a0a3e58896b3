/*
 * Posts notifications to a local center and counts which observers hear them, filtered by name and
 * sender, up to the moment their token is cancelled. The second test cancels a token from inside
 * its own callback.
 */
#include <gtest/gtest.h>

#include "platform/foundation/NotificationCenter.hpp"

using namespace foundation;

TEST(NotificationCenter, DeliversByNameAndSenderUntilTheTokenGoes) {
    NotificationCenter center;
    int a = 0, b = 0, any = 0;
    int sender = 0, otherSender = 0;
    std::optional<PropertyDictionary> info;
    auto t1 = center.addObserver("syncSettingsFromiCloud", nullptr, [&](const Notification& n) {
        ++a;
        info = n.userInfo;
    });
    auto t2 = center.addObserver("changed", &sender, [&](const Notification&) { ++b; });
    // An empty name with a null sender matches all three posts made before t1 is cancelled,
    // whereas t2 skips the one from otherSender.
    auto t3 = center.addObserver("", nullptr, [&](const Notification&) { ++any; });
    center.post("syncSettingsFromiCloud");
    center.post("changed", &otherSender);
    center.post("changed", &sender, PropertyDictionary{{"k", PropertyValue(1)}});
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(any, 3);
    EXPECT_FALSE(info);
    t1.cancel();
    center.post("syncSettingsFromiCloud");
    EXPECT_EQ(a, 1);
    EXPECT_EQ(center.observerCount(), 2u);
}

TEST(NotificationCenter, AnObserverMayRemoveItselfWhileNotified) {
    NotificationCenter center;
    int calls = 0;
    // Declared ahead of addObserver so that the callback can capture it by reference and cancel it
    // once it has been assigned.
    ObservationToken token;
    token = center.addObserver("n", nullptr, [&](const Notification&) {
        ++calls;
        token.cancel();
    });
    center.post("n");
    center.post("n");
    EXPECT_EQ(calls, 1);
}
