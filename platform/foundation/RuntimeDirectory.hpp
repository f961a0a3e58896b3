#pragma once
// The user's own folder for what lives only while the user is logged in (sockets, hand-off
// offers): $XDG_RUNTIME_DIR/varnel, else /tmp/varnel-<uid>.
#include <filesystem>
#include <optional>

namespace foundation::paths {

// Made 0700; none when it is a link, belongs to someone else or cannot be made private.
std::optional<std::filesystem::path> runtimeDirectory();

} // namespace foundation::paths
