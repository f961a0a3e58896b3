#pragma once
// Stops the programs that ProcessRunner runs for one owner: once cancelled, every run given this
// token kills its program and answers at once, and no new run starts. Lets a host that goes away
// stop an extension that hangs instead of waiting out its time limit.
//
// Threads: cancel() from any thread while runs on other threads wait on descriptor(); the event
// descriptor and an atomic flag are the whole state, so no mutex.
#include <atomic>

namespace widgets {

class ProcessCancel {
  public:
    ProcessCancel();
    ~ProcessCancel();
    ProcessCancel(const ProcessCancel&) = delete;
    ProcessCancel& operator=(const ProcessCancel&) = delete;

    void cancel();
    bool isCancelled() const { return cancelled_.load(); }
    // Readable from the moment of the cancel on (for poll); -1 when none could be made, in which
    // case runs see the flag at their next look (within a few milliseconds).
    int descriptor() const { return fd_; }

  private:
    int fd_ = -1;
    std::atomic<bool> cancelled_{false};
};

} // namespace widgets
