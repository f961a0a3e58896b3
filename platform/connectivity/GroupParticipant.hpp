#pragma once
// A participant of a group session, identified by a UUID.
#include <compare>
#include <set>
#include <string>

namespace connectivity {

struct GroupParticipant {
    std::string id;
    auto operator<=>(const GroupParticipant&) const = default;
};

using GroupParticipants = std::set<GroupParticipant>;

} // namespace connectivity
