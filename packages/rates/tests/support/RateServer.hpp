#pragma once
// A rate server on 127.0.0.1 (ephemeral port) that answers in the shapes of the rate services:
// latest rates, digital prices, time series, one-day rates. Any path's reply can be replaced
// (error bodies, other MIME types, slow answers, large bodies).
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "packages/rates/KTRateServiceSettings.hpp"

namespace httplib {
class Server;
}

namespace rates_testing {

class RateServer {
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

    RateServer();
    ~RateServer();
    RateServer(const RateServer&) = delete;
    RateServer& operator=(const RateServer&) = delete;

    // "http://127.0.0.1:<port>"
    std::string baseURL() const;
    void setReply(const std::string& path, Reply reply);
    std::vector<Seen> requests() const;
    // Every host pointed at this server, with test keys.
    KTRateServiceSettings settings() const;

    static constexpr const char* kFastforexKey = "0123456789-abcdefabcd-kwpmxz";
    static constexpr const char* kAppId = "7b1f94c2e8a05d3c6f17b9e2a4d80c53";
    static constexpr const char* kApilayerKey = "Hq8LwZ2pVn5KcT9sRd3XbM6fGj1YeA7u";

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

} // namespace rates_testing
