#pragma once
// Tells when the reload stamp changes. Its folder is watched with inotify (the stamp made,
// renamed into place as an atomic replacement does, written and closed, or touched); a thread of
// the watch reads the events and posts a look to the main run loop, which compares the stamp's
// time and text with the last seen and calls `changed` when they differ. Where inotify cannot be
// set up, or the folder goes away, a slow poll on the run loop does the same look.
//
// Threads: made, used and destroyed on the main thread, where `changed` runs. The reader thread
// reads the descriptors and the stamp's name (set before it starts, closed after it is joined)
// and sets two atomic flags (a look posted, the watch lost); its posted looks hold the watch
// weakly, so a look that arrives after the watch is gone does nothing.
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/foundation/RunLoop.hpp"

namespace widgets {

class ReloadStampWatch {
  public:
    // Changes before the watch starts do not count.
    ReloadStampWatch(std::filesystem::path stampFile, std::function<void()> changed, double pollInterval,
                     bool useInotify = true);
    ~ReloadStampWatch();
    ReloadStampWatch(const ReloadStampWatch&) = delete;
    ReloadStampWatch& operator=(const ReloadStampWatch&) = delete;

    // False while the slow poll stands in.
    bool watchesWithInotify() const { return inotify_ >= 0; }

  private:
    bool startInotify();
    void startPolling();
    void stopInotify();
    void readEvents();
    // Main thread: the look at the stamp.
    void look();
    std::string signature() const;

    std::filesystem::path stampFile_;
    std::function<void()> changed_;
    double pollInterval_;
    std::string seen_;
    int inotify_ = -1;
    int stop_ = -1;
    std::thread reader_;
    std::atomic<bool> lookPosted_{false};
    std::atomic<bool> lost_{false};
    foundation::TimerId pollTimer_ = 0;
    std::shared_ptr<ReloadStampWatch*> self_;
};

} // namespace widgets
