#pragma once
// Watches folders with inotify on a thread of its own and calls back, on that thread, once per
// burst of changes to files ending in `suffix` (and when a watched folder goes away).
#include <filesystem>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace cloud {

class DirectoryWatcher {
  public:
    DirectoryWatcher(std::string suffix, std::function<void()> onChange);
    // Stops the thread; no callback runs after it returns.
    ~DirectoryWatcher();
    // The same, while the watcher is still reachable from a callback under way. Idempotent.
    void stop();
    DirectoryWatcher(const DirectoryWatcher&) = delete;
    DirectoryWatcher& operator=(const DirectoryWatcher&) = delete;

    // Adds a folder; false when it does not exist or cannot be watched. Watching a folder twice
    // is harmless; a folder that goes away must be added again once it is back.
    bool watch(const std::filesystem::path& directory);

  private:
    void run();

    std::string suffix_;
    std::function<void()> onChange_;
    std::mutex mutex_;
    std::set<int> watches_;
    int inotifyFd_ = -1;
    int stopPipe_[2] = {-1, -1};
    std::thread thread_;
};

} // namespace cloud
