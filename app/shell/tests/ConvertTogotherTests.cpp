/*
 * Checks how the app takes part in a group conversion, with the other participants played by peers
 * on an in-process hub. When a peer joins, the manager sends it the current number and currencies
 * as a JSON message; a message from a peer replaces those values, and later newcomers get the new
 * ones. Ending a session drops the work tied to it, while reset() leaves the session and starts a
 * new activity. Part of this runs on a shared background queue and activations are counted for the
 * whole process, so tests drain that queue before they compare counts.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/shell/ConvertMessage.hpp"
#include "app/shell/ConvertTogother.hpp"
#include "app/shell/ConvertTogotherManager.hpp"
#include "platform/connectivity/GroupActivityCenter.hpp"
#include "platform/connectivity/GroupSession.hpp"
#include "platform/connectivity/GroupSessionHub.hpp"
#include "platform/connectivity/GroupSessionMessenger.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/foundation/SerialQueue.hpp"
#include "platform/testing/Testing.hpp"

namespace {

using connectivity::GroupParticipants;
using connectivity::GroupSessionMessenger;

// Another participant of the same activity, reading its messages directly.
struct Peer {
    // Makes a session without joining it: each test calls join() at the moment the manager is to
    // see a newcomer.
    explicit Peer(const std::shared_ptr<connectivity::GroupSessionHub>& hub)
        : session(hub->makeSession()), messenger(GroupSessionMessenger::make(session)) {}
    // Gives nothing both when no message arrives in time and when one arrives that does not
    // decode.
    std::optional<ConvertMessage> next() {
        auto received = messenger->next(5.0);
        return received ? ConvertMessage::decode(received->data) : std::nullopt;
    }
    // Has to stay above the messenger: members are initialised in the order of declaration, and
    // the messenger is made from the session.
    std::shared_ptr<connectivity::GroupSession> session;
    std::shared_ptr<GroupSessionMessenger> messenger;
};

// Waits until the shared background queue has run what was queued so far.
void drainBackgroundQueue() {
    // Atomic because the queue sets it while this thread polls it.
    std::atomic<bool> done = false;
    // The queue is serial, so this marker runs after everything queued before it.
    foundation::SerialQueue::global().async([&] { done = true; });
    foundation::RunLoop::main().runUntil([&] { return done.load(); }, 5);
}

class ConvertTogotherTest : public ::testing::Test {
  protected:
    // Drains after the reset, so that what reset() queues finishes here and does not reach the
    // next test's counts.
    ~ConvertTogotherTest() override {
        manager->reset();
        drainBackgroundQueue();
    }
    std::shared_ptr<connectivity::GroupSessionHub> hub = connectivity::GroupSessionHub::make();
    std::shared_ptr<connectivity::GroupSession> appSession = hub->makeSession();
    std::shared_ptr<ConvertTogotherManager> manager =
        std::make_shared<ConvertTogotherManager>("12", "USD", "EUR");
};

TEST(ConvertMessageTest, CodesItsFourFieldsInOrder) {
    const auto m = ConvertMessage::make("1+2", "GBP", "JPY");
    const auto json = m.encode();
    // Compares the text itself, since decoding alone would not notice a changed field order.
    EXPECT_EQ(json, "{\"id\":\"" + m.id +
                        "\",\"inputNumber\":\"1+2\",\"inputCurrency\":\"GBP\",\"outputCurrency\":\"JPY\"}");
    EXPECT_EQ(ConvertMessage::decode(json), m);
    // Equal values still give different ids, so two messages can be told apart.
    EXPECT_NE(ConvertMessage::make("1", "A", "B").id, ConvertMessage::make("1", "A", "B").id);
    // The second input has all four fields but "x" as its id, so the form of the id is checked and
    // not just its presence.
    for (const char* bad :
         {"{\"inputNumber\":\"1\",\"inputCurrency\":\"A\",\"outputCurrency\":\"B\"}",
          "{\"id\":\"x\",\"inputNumber\":\"1\",\"inputCurrency\":\"A\",\"outputCurrency\":\"B\"}", "[1]",
          "not json"})
        EXPECT_FALSE(ConvertMessage::decode(bad)) << bad;
    EXPECT_EQ(ConvertTogother::metadata().title, "Convert Together");
    EXPECT_EQ(ConvertTogother::encode(), "{}");
}

TEST_F(ConvertTogotherTest, OnlyNewcomersAreGreeted) {
    manager->configureGroupSession(appSession);
    Peer first(hub);
    first.session->join();
    auto greeting = first.next();
    ASSERT_TRUE(greeting);
    EXPECT_EQ(greeting->inputNumber, "12");
    EXPECT_EQ(greeting->inputCurrency, "USD");
    EXPECT_EQ(greeting->outputCurrency, "EUR");

    Peer second(hub);
    second.session->join();
    // Takes the one greeting meant for `second`; whatever it found later would be an extra one.
    ASSERT_TRUE(second.next());
    first.session->leave(); // a change without newcomers greets nobody
    Peer third(hub);
    third.session->join();
    ASSERT_TRUE(third.next());
    // Greetings go out in order on one queue: one for `second` would have reached it before now.
    EXPECT_FALSE(second.messenger->next(0.0));
}

TEST_F(ConvertTogotherTest, AReceivedMessageReplacesTheValuesANewcomerGets) {
    manager->configureGroupSession(appSession);
    Peer sender(hub);
    sender.session->join();
    // Takes the greeting out first, which also shows that the manager is serving this session
    // before the message is sent.
    ASSERT_TRUE(sender.next());
    ASSERT_TRUE(sender.messenger->send(ConvertMessage::make("99", "CHF", "SEK").encode(),
                                       GroupParticipants{appSession->localParticipant()}));
    // Waits for one value and then reads the other two at once, so all three must have been
    // replaced by then.
    ASSERT_TRUE(foundation::RunLoop::main().runUntil([&] { return manager->outputCurrency() == "SEK"; }, 5));
    EXPECT_EQ(manager->inputNumber(), "99");
    EXPECT_EQ(manager->inputCurrency(), "CHF");

    Peer late(hub);
    late.session->join();
    auto greeting = late.next();
    ASSERT_TRUE(greeting);
    EXPECT_EQ(greeting->inputNumber, "99");
    EXPECT_EQ(greeting->outputCurrency, "SEK");
}

TEST_F(ConvertTogotherTest, AStaleSessionsEndLeavesTheCurrentOneRunning) {
    // Lets activations queued by earlier tests land before the count is taken.
    drainBackgroundQueue();
    const auto before = connectivity::GroupActivityCenter::shared().activations().size();
    manager->configureGroupSession(appSession);
    // A hub of its own keeps the second session apart from the first, so ending one does not touch
    // the other's participants.
    auto otherHub = connectivity::GroupSessionHub::make();
    auto current = otherHub->makeSession();
    manager->configureGroupSession(current);
    // The replaced session keeps its task until it ends: two tasks now, one after the first end,
    // none after the second.
    EXPECT_EQ(manager->taskCount(), 2u);

    appSession->invalidate();
    EXPECT_EQ(manager->groupSession(), current);
    EXPECT_TRUE(manager->messenger());
    EXPECT_EQ(manager->taskCount(), 1u);
    Peer peer(otherHub);
    peer.session->join();
    EXPECT_TRUE(peer.next()); // still greeting

    current->invalidate();
    EXPECT_FALSE(manager->groupSession());
    EXPECT_FALSE(manager->messenger());
    EXPECT_EQ(manager->subscriptionCount(), 0u);
    EXPECT_EQ(manager->taskCount(), 0u);
    drainBackgroundQueue();
    // An ended session is not left, and no new activity starts.
    EXPECT_EQ(connectivity::GroupActivityCenter::shared().activations().size(), before);
}

TEST_F(ConvertTogotherTest, ResetLeavesAHeldSessionAndStartsSharing) {
    drainBackgroundQueue();
    const auto before = connectivity::GroupActivityCenter::shared().activations().size();
    manager->configureGroupSession(appSession);
    Peer peer(hub);
    peer.session->join();
    ASSERT_TRUE(peer.next());
    manager->reset();
    EXPECT_EQ(appSession->state(), connectivity::GroupSessionState::invalidated);
    // The app is gone from the hub and the peer is still joined: reset() leaves the session
    // without ending it for the others.
    EXPECT_EQ(hub->joined(), GroupParticipants{peer.session->localParticipant()});
    // The new activity starts on the background queue, so the count grows by one only once that
    // has run.
    drainBackgroundQueue();
    EXPECT_EQ(connectivity::GroupActivityCenter::shared().activations().size(), before + 1);
}

} // namespace
