#pragma once
// The published state of a group session.
namespace connectivity {

enum class GroupSessionState { waiting, joined, invalidated };

} // namespace connectivity
