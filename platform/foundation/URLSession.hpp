#pragma once
// URL sessions over libcurl: GET data tasks whose completions run on the session's one
// background worker thread. TLS is always verified, redirects go to https only and a few times,
// and bodies are capped. Tests inject a transport of their own.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/foundation/Shared.hpp"

namespace foundation {

struct URLRequest {
    std::string url;
    std::string httpMethod = "GET";
    // Seconds; the session's own limit applies when it is shorter.
    double timeoutInterval = 60;
    // Header fields in the order set; names compare without regard to case.
    std::vector<std::pair<std::string, std::string>> allHTTPHeaderFields;

    URLRequest() = default;
    explicit URLRequest(std::string url, double timeoutInterval = 60)
        : url(std::move(url)), timeoutInterval(timeoutInterval) {}

    // Adds a value; a field already present gets it appended after ", ".
    void addValue(std::string_view value, std::string_view field);
    // Sets a field, replacing any value it had.
    void setValue(std::string_view value, std::string_view field);
    // Replaces the whole header set.
    void setAllHTTPHeaderFields(std::vector<std::pair<std::string, std::string>> fields);
    std::optional<std::string> value(std::string_view field) const;
};

struct HTTPURLResponse {
    std::string url;
    int statusCode = 0;
    // The media type of Content-Type, lower-cased, without parameters; none when not sent.
    std::optional<std::string> mimeType;
};

struct URLError {
    int code = 0;
    std::string localizedDescription;
};

// What a data task ends with: a body, a response and a transport error, each possibly absent.
struct DataTaskResult {
    std::optional<std::string> data;
    std::optional<HTTPURLResponse> response;
    std::optional<URLError> error;
};

struct URLSessionConfiguration {
    double timeoutIntervalForRequest = 60;
    std::size_t maximumResponseBytes = std::size_t{8} * 1024 * 1024;
    long maximumRedirects = 5;
};

// Error codes of the transports (URLError::code).
namespace urlerror {
inline constexpr int kResponseTooLarge = -1103;
inline constexpr int kCancelled = -999;
inline constexpr int kUnsupportedURL = -1002;
} // namespace urlerror

// Performs one request synchronously on a transfer thread of the session.
class URLTransport {
  public:
    virtual ~URLTransport() = default;
    virtual DataTaskResult perform(const URLRequest& request, const URLSessionConfiguration& configuration,
                                   const std::atomic<bool>& cancelled) = 0;
};

// The real transport: libcurl, http and https only, peers verified.
class CurlTransport final : public URLTransport {
  public:
    DataTaskResult perform(const URLRequest& request, const URLSessionConfiguration& configuration,
                           const std::atomic<bool>& cancelled) override;
};

class URLSession {
  public:
    using CompletionHandler = std::function<void(DataTaskResult)>;

    // The process's shared session (Shared<URLSession>: default configuration, libcurl).
    static std::shared_ptr<URLSession> shared() { return Shared<URLSession>::get(); }

    explicit URLSession(URLSessionConfiguration configuration = {},
                        std::shared_ptr<URLTransport> transport = nullptr);
    // Cancels transfers in flight; completions still pending are called with a cancellation error.
    ~URLSession();
    URLSession(const URLSession&) = delete;
    URLSession& operator=(const URLSession&) = delete;

    // Starts the request at once; the completion runs exactly once on the session's worker thread.
    void dataTask(URLRequest request, CompletionHandler completion);
    // Waits until no task is in flight and no completion is pending (tests); false on timeout.
    bool waitUntilIdle(double timeoutSeconds);
    // True on the thread that runs the session's completions.
    bool isCallbackThread() const;
    const URLSessionConfiguration& configuration() const { return configuration_; }

  private:
    struct Impl;
    URLSessionConfiguration configuration_;
    std::shared_ptr<Impl> impl_;
};

// "application/json; charset=utf-8" -> "application/json"; none for an empty text.
std::optional<std::string> mimeTypeFromContentType(std::string_view contentType);
// Percent-encodes everything but the unreserved characters [A-Za-z0-9-._~].
std::string percentEncode(std::string_view text);
// The URL with its query replaced by "?..." (for console lines: queries carry access keys).
std::string redactedURL(std::string_view url);

} // namespace foundation
