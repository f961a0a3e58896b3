#pragma once
// Joins every "Convert Together" session offered to the app, greets each participant who joins
// with the conversion it holds, and holds the conversion of every message received in its place.
// It starts with the settings' conversion of the moment it was made; nothing else changes it.
//
// Threads: sessions are configured on the main thread; their observers run where the session
// publishes, greetings on the shared background queue and each receive loop on a thread of its
// own. The three conversion values are guarded by one mutex, the held session and its
// attachments by another (never held while calling the session or joining a thread).
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/shell/ConvertMessage.hpp"
#include "platform/connectivity/GroupSession.hpp"
#include "platform/connectivity/GroupSessionMessenger.hpp"
#include "platform/foundation/Observable.hpp"

class ConvertTogotherManager : public std::enable_shared_from_this<ConvertTogotherManager> {
  public:
    ConvertTogotherManager(std::string inputNumber, std::string inputCurrency, std::string outputCurrency);
    ~ConvertTogotherManager();

    // The process's manager, its values read from the settings when it is made.
    static ConvertTogotherManager& shared();
    static std::shared_ptr<ConvertTogotherManager> makeShared();
    // The home screen's loop over the sessions offered to the app: each is configured on the main loop.
    static void listenForSessions();

    std::string inputNumber() const;
    std::string inputCurrency() const;
    std::string outputCurrency() const;
    std::shared_ptr<connectivity::GroupSession> groupSession() const;
    std::shared_ptr<connectivity::GroupSessionMessenger> messenger() const;
    // Observers and receive loops attached now.
    std::size_t subscriptionCount() const;
    std::size_t taskCount() const;

    void configureGroupSession(const std::shared_ptr<connectivity::GroupSession>& session);
    // Ends the use of every session: drops the messenger, observers and receive loops, and leaves a
    // held session and starts a new activity.
    void reset();
    // Asks for a new activity on the background queue; a failure is not shown.
    void startSharing();

  private:
    // One configured session's observers and receive loop.
    struct Attachment {
        std::shared_ptr<connectivity::GroupSession> session;
        std::shared_ptr<connectivity::GroupSessionMessenger> messenger;
        std::vector<foundation::ObservationToken> subscriptions;
        std::thread receiver;
    };
    static void detach(std::vector<std::unique_ptr<Attachment>> attachments);
    void sessionEnded(const std::shared_ptr<connectivity::GroupSession>& session);
    void receive(const std::shared_ptr<connectivity::GroupSessionMessenger>& messenger);
    void greet(const std::shared_ptr<connectivity::GroupSessionMessenger>& messenger,
               const connectivity::GroupParticipants& newcomers);
    ConvertMessage message() const;

    mutable std::mutex valuesMutex_;
    std::string inputNumber_, inputCurrency_, outputCurrency_;

    mutable std::mutex mutex_;
    std::shared_ptr<connectivity::GroupSession> groupSession_;
    std::shared_ptr<connectivity::GroupSessionMessenger> messenger_;
    std::vector<std::unique_ptr<Attachment>> attachments_;
};
