/*
 * Tests the keyed archiver on its own, then a session and a peer talking over a real socket in a
 * temporary folder. Three parties take part in the second test: the test thread, the session's
 * thread that calls the listener, and the main run loop that the test turns while it waits.
 */
#include <memory>
#include <mutex>
#include <vector>

#include <gtest/gtest.h>

#include "platform/connectivity/KeyedArchiver.hpp"
#include "platform/connectivity/WatchPeer.hpp"
#include "platform/connectivity/WatchSession.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/testing/Testing.hpp"

namespace {

using foundation::PropertyDictionary;
using foundation::PropertyList;
using foundation::PropertyValue;

// received is filled on the session's thread and counted on the test's, hence the mutex. state
// needs none, because activate reports on the thread that calls it.
class Listener final : public connectivity::WatchSessionDelegate {
  public:
    void activationDidComplete(connectivity::ActivationState s, const std::optional<std::string>&) override {
        state = s;
    }
    void sessionDidBecomeInactive() override {}
    void sessionDidDeactivate() override {}
    bool respondsTo(Op op) const override { return answeredBy<Listener>().contains(op); }
    void didReceiveUserInfo(const PropertyDictionary& info) override {
        std::lock_guard lock(mutex);
        received.push_back(info);
    }
    std::size_t count() {
        std::lock_guard lock(mutex);
        return received.size();
    }

    connectivity::ActivationState state = connectivity::ActivationState::notActivated;
    std::mutex mutex;
    std::vector<PropertyDictionary> received;
};

// The nested value mixes lists, dictionaries, numbers, a flag and an empty list, so a lost type or
// level shows up in the comparison.
TEST(KeyedArchiverTest, RoundTripsNestedValuesAndRefusesOtherBytes) {
    const PropertyValue root(PropertyDictionary{
        {"colour", PropertyList{0.25, 0.5, 1.0, 1.0}},
        {"separator", ","},
        {"nested", PropertyDictionary{{"flag", true}, {"count", std::int64_t{3}}, {"empty", PropertyList{}}}},
    });
    const auto archive = connectivity::KeyedArchiver::archivedData(root);
    ASSERT_TRUE(archive);
    EXPECT_EQ(std::string(archive->begin(), archive->begin() + 8), "bplist00");
    EXPECT_EQ(connectivity::KeyedArchiver::unarchive(*archive), root);

    // A date at the root is refused by the archiver, while the session test below sends one
    // through a watch message. The next two inputs are a header cut off after six bytes and no
    // bytes at all.
    EXPECT_FALSE(connectivity::KeyedArchiver::archivedData(PropertyValue(foundation::Date{0})));
    EXPECT_FALSE(connectivity::KeyedArchiver::unarchive(foundation::Data{'b', 'p', 'l', 'i', 's', 't'}));
    EXPECT_FALSE(connectivity::KeyedArchiver::unarchive({}));
}

TEST(WatchSessionTest, ContextReachesPeersAndUserInfoReachesTheDelegate) {
    varnel_testing::TempDir dir;
    connectivity::WatchSession session(dir.path() / "watch.sock");
    // The session keeps a weak pointer, so this variable is what keeps the listener alive.
    auto listener = std::make_shared<Listener>();
    session.setDelegate(listener);
    EXPECT_FALSE(session.updateApplicationContext({{"a", 1}})); // not activated yet
    session.activate();
    EXPECT_EQ(listener->state, connectivity::ActivationState::activated);

    ASSERT_TRUE(session.updateApplicationContext({{"a", 1}}));
    auto early = connectivity::WatchPeer::connect(session.socketPath());
    ASSERT_TRUE(early);
    EXPECT_EQ(early->receiveApplicationContext(5), (PropertyDictionary{{"a", 1}})); // kept for a late peer
    // Having received the first context, the peer is known to be in the session's list, so this
    // update reaches it without further waiting.
    ASSERT_TRUE(session.updateApplicationContext({{"a", 2}}));
    EXPECT_EQ(early->receiveApplicationContext(5), (PropertyDictionary{{"a", 2}}));

    const PropertyDictionary info{{"bookmark", PropertyDictionary{{"when", foundation::Date{5}}}}};
    ASSERT_TRUE(early->transferUserInfo(info));
    // The same info goes out twice and must arrive twice: equal transfers are not merged.
    ASSERT_TRUE(early->transferUserInfo(info));
    ASSERT_TRUE(foundation::RunLoop::main().runUntil([&] { return listener->count() == 2; }, 5));
    // Read without the mutex: both transfers have been counted and the peer sends no more, so the
    // list no longer changes.
    EXPECT_EQ(listener->received[0], info);
}

} // namespace
