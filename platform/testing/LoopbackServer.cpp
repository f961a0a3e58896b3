/*
 * Runs an httplib server on its own thread and answers GET requests from a table keyed by path.
 * The constructor installs one handler for all paths, binds the port and then starts the thread.
 * The handler shares one mutex with setReply and requests, so a test can change replies and read
 * the record while the server runs.
 */
#include "platform/testing/LoopbackServer.hpp"

#include <chrono>
#include <stdexcept>

#include <httplib.h>

namespace varnel_testing {

LoopbackServer::LoopbackServer(std::map<std::string, Reply> replies)
    : server_(std::make_unique<httplib::Server>()), replies_(std::move(replies)) {
    server_->Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        Reply reply;
        {
            std::unique_lock lock(mutex_);
            Seen seen{request.path, request.target, request.params, {}};
            for (const auto& [name, value] : request.headers)
                seen.headers.emplace(name, value);
            // Recorded before any delay, so requests() already shows a request whose answer is
            // still held back.
            seen_.push_back(std::move(seen));
            auto it = replies_.find(request.path);
            if (it == replies_.end()) {
                reply = Reply{404, "application/json", R"({"error":"Not found"})"};
            } else {
                reply = it->second;
            }
            if (reply.delaySeconds > 0) {
                // The wait releases the mutex, so other calls go on meanwhile. The reply is
                // already a copy: a setReply during the delay affects later requests.
                stopping_.wait_for(lock, std::chrono::duration<double>(reply.delaySeconds),
                                   [&] { return stopped_; });
            }
        }
        response.status = reply.status;
        if (!reply.location.empty()) response.set_header("Location", reply.location);
        if (reply.contentType.empty()) {
            response.body = reply.body;
        } else {
            response.set_content(reply.body, reply.contentType.c_str());
        }
    });
    // Bound before the thread starts, so baseURL() has its port as soon as the constructor
    // returns.
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("LoopbackServer: cannot bind 127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
}

LoopbackServer::~LoopbackServer() {
    {
        std::lock_guard guard(mutex_);
        // Set under the mutex, so a handler about to wait cannot miss the wake-up and sit out its
        // full delay.
        stopped_ = true;
    }
    stopping_.notify_all();
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

std::string LoopbackServer::baseURL() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

void LoopbackServer::setReply(const std::string& path, Reply reply) {
    std::lock_guard guard(mutex_);
    replies_[path] = std::move(reply);
}

std::vector<LoopbackServer::Seen> LoopbackServer::requests() const {
    std::lock_guard guard(mutex_);
    return seen_;
}

} // namespace varnel_testing
