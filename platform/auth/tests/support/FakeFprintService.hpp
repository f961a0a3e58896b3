#pragma once
// A fingerprint service of the test's own on a private bus, answering as fprintd does: the
// manager's default device, the device's enrolled fingers, claim, release, and verification whose
// status signals follow a script. Runs on a thread of its own; every call is recorded.
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class FakeFprintService {
  public:
    struct Script {
        bool hasDevice = true;
        std::vector<std::string> fingers{"right-index-finger"};
        // A D-Bus error name Claim answers with.
        std::optional<std::string> claimError;
        // The statuses (result, done) sent after each VerifyStart, in turn; a start past the
        // list hears nothing.
        std::vector<std::vector<std::pair<std::string, bool>>> scans;
    };

    FakeFprintService(std::string address, Script script);
    ~FakeFprintService();
    FakeFprintService(const FakeFprintService&) = delete;
    FakeFprintService& operator=(const FakeFprintService&) = delete;

    // True once the service owns its name.
    bool ready() const { return ready_; }
    // "Claim <user>", "VerifyStart <finger>", "VerifyStop", "Release", ... in order.
    std::vector<std::string> calls() const;

    struct Impl;

  private:
    void run(std::promise<bool> started);

    std::string address_;
    Script script_;
    bool ready_ = false;
    mutable std::mutex mutex_;
    std::vector<std::string> calls_;
    std::size_t starts_ = 0;
    void* loop_ = nullptr;    // GMainLoop
    void* context_ = nullptr; // GMainContext
    std::thread thread_;
    friend struct Impl;
};
