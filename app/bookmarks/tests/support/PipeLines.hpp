#pragma once
// Whole lines a child process writes to a pipe (the uuids it acknowledged).
#include <poll.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace bookmarks_testing {

// Reads from `in` into `lines` until `count` more arrived (0: until the end of the pipe); with
// `wait` false, only what is there now. `pending` keeps a line not yet whole.
inline void readLines(int in, std::string& pending, std::vector<std::string>& lines, std::size_t count,
                      bool wait = true) {
    char buffer[4096];
    const std::size_t wanted = lines.size() + count;
    while (count == 0 || lines.size() < wanted) {
        if (!wait) {
            pollfd ready{in, POLLIN, 0};
            if (::poll(&ready, 1, 0) <= 0) return;
        }
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n <= 0) return;
        pending.append(buffer, static_cast<std::size_t>(n));
        for (auto end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
            lines.push_back(pending.substr(0, end));
            pending.erase(0, end + 1);
        }
    }
}

} // namespace bookmarks_testing
