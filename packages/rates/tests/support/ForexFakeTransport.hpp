/*
 * Stands in for the network below a URLSession. Session threads enter perform(), which logs the
 * request, waits while the transport is held, and then looks up the reply, while the test sets
 * replies and reads the log from its own thread. One mutex guards the table, the log and the held
 * flag.
 */
#pragma once
// A transport for the rate service's tests: answers by URL path from a table, records every
// request, and can hold requests until the test releases them.
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/URLSession.hpp"

namespace rates_testing {

class FakeTransport final : public foundation::URLTransport {
  public:
    // A 2xx-or-not HTTP answer with a MIME type and an optional body.
    static foundation::DataTaskResult http(int status, std::optional<std::string> mime,
                                           std::optional<std::string> body) {
        // A status such as 500 still travels in the response and leaves the error field alone;
        // transportError() is the one that sets it.
        foundation::DataTaskResult r;
        r.response = foundation::HTTPURLResponse{"", status, std::move(mime)};
        r.data = std::move(body);
        return r;
    }
    static foundation::DataTaskResult json(std::string body, int status = 200) {
        return http(status, "application/json", std::move(body));
    }
    static foundation::DataTaskResult transportError(std::string description) {
        foundation::DataTaskResult r;
        r.error = foundation::URLError{7, std::move(description)};
        return r;
    }

    // The answer for a path ("/fetch-all"); it stays until replaced.
    void reply(const std::string& path, foundation::DataTaskResult result) {
        std::lock_guard guard(mutex_);
        replies_[path] = std::move(result);
    }
    std::vector<foundation::URLRequest> requests() const {
        std::lock_guard guard(mutex_);
        // Returns a copy taken under the lock, so the caller can walk through it while more
        // requests arrive.
        return requests_;
    }
    std::size_t count(const std::string& path) const {
        std::lock_guard guard(mutex_);
        std::size_t n = 0;
        // Only the path is compared, so requests that differ in host or query are counted
        // together.
        for (const auto& r : requests_)
            n += pathOf(r.url) == path;
        return n;
    }
    // Held requests wait until release().
    void hold() {
        std::lock_guard guard(mutex_);
        held_ = true;
    }
    void release() {
        {
            // The inner block gives up the lock before the notification, so that woken threads can
            // take it at once. Several requests may be waiting, hence notify_all.
            std::lock_guard guard(mutex_);
            held_ = false;
        }
        changed_.notify_all();
    }

    // The cancel flag is ignored, so a held request ends only after release().
    foundation::DataTaskResult perform(const foundation::URLRequest& request,
                                       const foundation::URLSessionConfiguration&,
                                       const std::atomic<bool>&) override {
        std::unique_lock lock(mutex_);
        // Logged before the wait, so a test can see that a held request has arrived.
        requests_.push_back(request);
        changed_.wait(lock, [&] { return !held_; });
        // Looked up after the wait, so a reply set or replaced during the hold is the one
        // delivered. The wait gives up the mutex, which is what lets reply() run meanwhile.
        auto it = replies_.find(pathOf(request.url));
        if (it == replies_.end()) return transportError("no route to " + pathOf(request.url));
        return it->second;
    }

    static std::string pathOf(const std::string& url) {
        auto scheme = url.find("://");
        auto start = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
        if (start == std::string::npos) return "/";
        auto end = url.find('?', start);
        return url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    }
    static std::string queryOf(const std::string& url) {
        auto q = url.find('?');
        return q == std::string::npos ? std::string() : url.substr(q + 1);
    }

  private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::string, foundation::DataTaskResult> replies_;
    std::vector<foundation::URLRequest> requests_;
    bool held_ = false;
};

} // namespace rates_testing
