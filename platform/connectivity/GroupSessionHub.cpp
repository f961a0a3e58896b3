/*
 * Keeps the joined sessions in join order and sends each change of membership, and each message,
 * to them. It holds sessions weakly while they hold the hub strongly, so neither keeps the other
 * alive in a cycle. Calls into sessions run on a snapshot taken under the lock and used after it,
 * so they may call the hub again.
 */
#include "platform/connectivity/GroupSessionHub.hpp"

#include <algorithm>

#include "platform/connectivity/GroupSession.hpp"
#include "platform/foundation/UUID.hpp"

namespace connectivity {

std::shared_ptr<GroupSession> GroupSessionHub::makeSession() {
    return std::make_shared<GroupSession>(shared_from_this(), GroupParticipant{foundation::makeUUID()});
}

std::vector<std::shared_ptr<GroupSession>> GroupSessionHub::snapshot() const {
    std::lock_guard lock(mutex_);
    std::vector<std::shared_ptr<GroupSession>> out;
    for (const auto& weak : sessions_)
        if (auto s = weak.lock()) out.push_back(std::move(s));
    return out;
}

GroupParticipants GroupSessionHub::joined() const {
    GroupParticipants out;
    for (const auto& s : snapshot())
        out.insert(s->localParticipant());
    return out;
}

void GroupSessionHub::publish() {
    // One snapshot serves for both the set and its receivers, so each session is told a set that
    // includes itself.
    const auto sessions = snapshot();
    GroupParticipants all;
    for (const auto& s : sessions)
        all.insert(s->localParticipant());
    for (const auto& s : sessions)
        s->publishParticipants(all);
}

void GroupSessionHub::add(const std::shared_ptr<GroupSession>& session) {
    {
        std::lock_guard lock(mutex_);
        sessions_.push_back(session);
    }
    publish();
}

void GroupSessionHub::remove(const GroupSession& session) {
    {
        std::lock_guard lock(mutex_);
        std::erase_if(sessions_, [&](const std::weak_ptr<GroupSession>& w) {
            auto s = w.lock();
            // Expired entries are swept out along with the leaving session, which is matched by
            // address.
            return !s || s.get() == &session;
        });
    }
    publish();
}

void GroupSessionHub::deliver(const GroupParticipant& from, const std::string& data,
                              const GroupParticipants& to) {
    // Recipients that have not joined are skipped silently; a sender listed in `to` receives its
    // own message.
    for (const auto& s : snapshot())
        if (to.count(s->localParticipant())) s->deliver(from, data);
}

} // namespace connectivity
