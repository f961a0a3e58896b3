#pragma once
// An HTTP server on 127.0.0.1 (ephemeral port) for tests: answers GET requests by path from a
// table of replies, records every request, and can hold a reply back (slow answers). Paths
// without a reply get 404 with {"error":"Not found"}.
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace varnel_testing {

class LoopbackServer {
  public:
    struct Reply {
        Reply(int status = 200, std::string contentType = "application/json", std::string body = {},
              double delaySeconds = 0, std::string location = {})
            : status(status), contentType(std::move(contentType)), body(std::move(body)),
              delaySeconds(delaySeconds), location(std::move(location)) {}
        int status;
        std::string contentType; // empty: no Content-Type header
        std::string body;
        double delaySeconds;  // held back this long (or until the server stops)
        std::string location; // a Location header (redirects)
    };
    struct Seen {
        std::string path;
        std::string target; // path and query as sent
        std::multimap<std::string, std::string> params;
        std::multimap<std::string, std::string> headers;
    };

    explicit LoopbackServer(std::map<std::string, Reply> replies = {});
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // "http://127.0.0.1:<port>"
    std::string baseURL() const;
    void setReply(const std::string& path, Reply reply);
    std::vector<Seen> requests() const;

  private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable stopping_;
    bool stopped_ = false;
    std::map<std::string, Reply> replies_;
    std::vector<Seen> seen_;
};

} // namespace varnel_testing
