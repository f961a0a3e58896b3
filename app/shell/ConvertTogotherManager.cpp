/*
 * Keeps one conversion in step with a group: each offered session gets two observers, a messenger
 * and a receiving thread, bundled in an attachment. Newcomers seen by the participant observer are
 * sent the held values, and incoming messages overwrite those values. When a session ends or the
 * manager is reset, attachments are first moved out under `mutex_` and then taken apart without
 * it, because that step waits for threads. The manager must be owned by a shared_ptr, as its
 * callbacks take shared and weak pointers from it.
 */
#include "app/shell/ConvertTogotherManager.hpp"

#include "app/preferences/UserDefaultsManager.hpp"
#include "app/shell/ConvertTogother.hpp"
#include "platform/connectivity/GroupActivityCenter.hpp"
#include "platform/foundation/SerialQueue.hpp"
#include "platform/foundation/Shared.hpp"

ConvertTogotherManager::ConvertTogotherManager(std::string inputNumber, std::string inputCurrency,
                                               std::string outputCurrency)
    : inputNumber_(std::move(inputNumber)), inputCurrency_(std::move(inputCurrency)),
      outputCurrency_(std::move(outputCurrency)) {}

ConvertTogotherManager::~ConvertTogotherManager() {
    detach(std::move(attachments_));
}

ConvertTogotherManager& ConvertTogotherManager::shared() {
    return foundation::Shared<ConvertTogotherManager>::ref();
}

std::shared_ptr<ConvertTogotherManager> ConvertTogotherManager::makeShared() {
    return std::make_shared<ConvertTogotherManager>(UserDefaultsManager::startingInputValue(),
                                                    UserDefaultsManager::inputCurrencyCode(),
                                                    UserDefaultsManager::outputCurrencyCode());
}

void ConvertTogotherManager::listenForSessions() {
    // The handler asks for shared() when a session arrives, so it keeps no manager alive by
    // itself.
    connectivity::GroupActivityCenter::shared().setSessionHandler(
        [](std::shared_ptr<connectivity::GroupSession> session) { shared().configureGroupSession(session); });
}

std::string ConvertTogotherManager::inputNumber() const {
    std::lock_guard lock(valuesMutex_);
    return inputNumber_;
}
std::string ConvertTogotherManager::inputCurrency() const {
    std::lock_guard lock(valuesMutex_);
    return inputCurrency_;
}
std::string ConvertTogotherManager::outputCurrency() const {
    std::lock_guard lock(valuesMutex_);
    return outputCurrency_;
}

std::shared_ptr<connectivity::GroupSession> ConvertTogotherManager::groupSession() const {
    std::lock_guard lock(mutex_);
    return groupSession_;
}

std::shared_ptr<connectivity::GroupSessionMessenger> ConvertTogotherManager::messenger() const {
    std::lock_guard lock(mutex_);
    return messenger_;
}

// Each configured session adds two: its state observer and its participant observer.
std::size_t ConvertTogotherManager::subscriptionCount() const {
    std::lock_guard lock(mutex_);
    std::size_t n = 0;
    for (const auto& a : attachments_)
        n += a->subscriptions.size();
    return n;
}

std::size_t ConvertTogotherManager::taskCount() const {
    std::lock_guard lock(mutex_);
    return attachments_.size();
}

// The three values are copied under one lock, so a message arriving meanwhile cannot mix an old
// number with new currencies. Each call gives the message a new id.
ConvertMessage ConvertTogotherManager::message() const {
    std::lock_guard lock(valuesMutex_);
    return ConvertMessage::make(inputNumber_, inputCurrency_, outputCurrency_);
}

void ConvertTogotherManager::configureGroupSession(
    const std::shared_ptr<connectivity::GroupSession>& session) {
    if (!session) return;
    // Throws std::bad_weak_ptr when no shared_ptr owns the manager. The observers and the thread
    // below hold this strong pointer, so the manager outlives them until detach() or the end of
    // the session lets them go.
    auto self = shared_from_this();
    auto messenger = connectivity::GroupSessionMessenger::make(session);
    auto attachment = std::make_unique<Attachment>();
    attachment->session = session;
    attachment->messenger = messenger;
    attachment->subscriptions.push_back(
        session->observeState([self, session](connectivity::GroupSessionState state) {
            if (state == connectivity::GroupSessionState::invalidated) self->sessionEnded(session);
        }));
    // Newcomers are those not in the last set this observer saw.
    auto seen = std::make_shared<connectivity::GroupParticipants>(session->activeParticipants());
    auto seenMutex = std::make_shared<std::mutex>();
    attachment->subscriptions.push_back(session->observeActiveParticipants(
        [self, messenger, seen, seenMutex,
         local = session->localParticipant()](const connectivity::GroupParticipants& now) {
            // `seen` starts with those present at configuration, who are therefore not greeted.
            // With A seen and A, B and the local participant now present, only B is new. Because
            // `seen` is replaced and not added to, B is greeted again after leaving and coming
            // back.
            connectivity::GroupParticipants newcomers;
            {
                std::lock_guard lock(*seenMutex);
                for (const auto& p : now)
                    if (!seen->count(p) && !(p == local)) newcomers.insert(p);
                *seen = now;
            }
            if (!newcomers.empty()) self->greet(messenger, newcomers);
        }));
    attachment->receiver = std::thread([self, messenger] { self->receive(messenger); });
    {
        std::lock_guard lock(mutex_);
        groupSession_ = session;
        messenger_ = messenger;
        attachments_.push_back(std::move(attachment));
    }
    // Joining comes last, when the observers, the receiver and the held session are in place. It
    // is called without `mutex_`, since a state change to invalidated leads to sessionEnded(),
    // which takes that mutex.
    session->join();
}

void ConvertTogotherManager::greet(const std::shared_ptr<connectivity::GroupSessionMessenger>& messenger,
                                   const connectivity::GroupParticipants& newcomers) {
    // A weak pointer, so a queued greeting does not keep the manager alive. The message is built
    // when the job runs, so newcomers get the values of that moment and not those of the moment
    // they joined.
    std::weak_ptr<ConvertTogotherManager> weak = weak_from_this();
    foundation::SerialQueue::global().async([weak, messenger, newcomers] {
        auto self = weak.lock();
        if (!self) return;
        // A failed send is not retried.
        (void)messenger->send(self->message().encode(), newcomers);
    });
}

void ConvertTogotherManager::receive(const std::shared_ptr<connectivity::GroupSessionMessenger>& messenger) {
    // The loop ends when next() yields nothing; detach() cancels the messenger before it waits for
    // this thread. Text that does not decode is skipped without ending the loop.
    while (auto received = messenger->next()) {
        const auto message = ConvertMessage::decode(received->data);
        if (!message) continue;
        std::lock_guard lock(valuesMutex_);
        inputNumber_ = message->inputNumber;
        inputCurrency_ = message->inputCurrency;
        outputCurrency_ = message->outputCurrency;
    }
}

// Call it without `mutex_` held. For each attachment the observers go first, then the messenger is
// cancelled, and only then is the thread joined; joining before the cancel could wait on a loop
// still expecting messages.
void ConvertTogotherManager::detach(std::vector<std::unique_ptr<Attachment>> attachments) {
    for (auto& a : attachments) {
        a->subscriptions.clear();
        a->messenger->cancel();
        if (!a->receiver.joinable()) continue;
        // A thread cannot join itself, and destroying a std::thread that is still joinable
        // terminates the program, so a loop that reaches this point on its own thread is detached
        // instead.
        if (a->receiver.get_id() == std::this_thread::get_id())
            a->receiver.detach();
        else
            a->receiver.join();
    }
}

void ConvertTogotherManager::sessionEnded(const std::shared_ptr<connectivity::GroupSession>& session) {
    std::vector<std::unique_ptr<Attachment>> ended;
    bool current = false;
    {
        std::lock_guard lock(mutex_);
        current = groupSession_ == session;
        if (current) {
            // Clearing the held session here makes reset() find none, so a session that ended by
            // itself is neither left again nor followed by a new activity.
            groupSession_.reset();
        } else {
            // A replaced session's end leaves the current one running; only its own parts go.
            for (auto it = attachments_.begin(); it != attachments_.end();)
                if ((*it)->session == session) {
                    // Only moved out here; detach() runs after the lock is released.
                    ended.push_back(std::move(*it));
                    it = attachments_.erase(it);
                } else {
                    ++it;
                }
        }
    }
    if (current)
        reset();
    else
        detach(std::move(ended));
}

void ConvertTogotherManager::reset() {
    // Everything is taken out under the lock, so a second reset() running at the same time finds
    // nothing left to detach or leave.
    std::shared_ptr<connectivity::GroupSession> held;
    std::vector<std::unique_ptr<Attachment>> attachments;
    {
        std::lock_guard lock(mutex_);
        messenger_.reset();
        attachments.swap(attachments_);
        held = std::exchange(groupSession_, nullptr);
    }
    detach(std::move(attachments));
    // The observers are already gone when the session is left, so leaving does not come back
    // through sessionEnded(). With no held session, reset() starts no activity.
    if (held) {
        held->leave();
        startSharing();
    }
}

void ConvertTogotherManager::startSharing() {
    foundation::SerialQueue::global().async([] {
        // A failure is not shown to the user.
        (void)connectivity::GroupActivityCenter::shared().activate(ConvertTogother::activityIdentifier,
                                                                   ConvertTogother::metadata());
    });
}
