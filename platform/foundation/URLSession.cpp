/*
 * Runs each request on a thread of its own and hands the results to their completions one at a
 * time on a single worker thread. A transfer thread calls the transport, queues the completion and
 * then lists its id as finished; the worker joins such threads and runs the queue. The threads
 * share an Impl through a shared_ptr, so it can outlive the session object. Its mutex guards the
 * queue, the thread lists, the counter and the stopping flag, while cancellation is an atomic that
 * transfers poll without the lock.
 */
#include "platform/foundation/URLSession.hpp"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <deque>
#include <thread>

#include <curl/curl.h>

namespace foundation {

namespace {

bool sameField(std::string_view a, std::string_view b) {
    // Header names compare without regard to case. The casts matter because tolower is undefined
    // for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string trim(std::string_view s) {
    auto begin = s.find_first_not_of(" \t\r\n");
    if (begin == std::string_view::npos) return {};
    auto end = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(begin, end - begin + 1));
}

} // namespace

// ---- requests ----

void URLRequest::addValue(std::string_view value, std::string_view field) {
    // Joins the value to the first field of that name, as HTTP allows for list fields: "a" and
    // then "b" become "a, b".
    for (auto& [name, existing] : allHTTPHeaderFields) {
        if (sameField(name, field)) {
            existing += ", ";
            existing += value;
            return;
        }
    }
    allHTTPHeaderFields.emplace_back(std::string(field), std::string(value));
}

void URLRequest::setValue(std::string_view value, std::string_view field) {
    // Removes every spelling of the field first, so exactly one entry remains, now at the end of
    // the list.
    std::erase_if(allHTTPHeaderFields, [&](const auto& entry) { return sameField(entry.first, field); });
    allHTTPHeaderFields.emplace_back(std::string(field), std::string(value));
}

void URLRequest::setAllHTTPHeaderFields(std::vector<std::pair<std::string, std::string>> fields) {
    allHTTPHeaderFields = std::move(fields);
}

std::optional<std::string> URLRequest::value(std::string_view field) const {
    for (const auto& [name, value] : allHTTPHeaderFields) {
        if (sameField(name, field)) return value;
    }
    return std::nullopt;
}

std::optional<std::string> mimeTypeFromContentType(std::string_view contentType) {
    // Parameters are cut off before trimming: "Text/HTML ; charset=utf-8" gives "text/html". A
    // value with nothing before the ";" gives none.
    std::string type = trim(contentType.substr(0, contentType.find(';')));
    if (type.empty()) return std::nullopt;
    std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::tolower(c); });
    return type;
}

std::string percentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        // Everything else is escaped byte by byte, "/" included, so this suits a single path part
        // or query value and not a whole URL. "a/b" becomes "a%2Fb", as "/" is 0x2F: 2 from the
        // high four bits, F from the low ones.
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string redactedURL(std::string_view url) {
    auto query = url.find('?');
    // Without a query the URL is returned whole; otherwise everything from the first "?" on is
    // replaced, a fragment too.
    if (query == std::string_view::npos) return std::string(url);
    return std::string(url.substr(0, query)) + "?...";
}

// ---- libcurl ----

namespace {

// What perform() shares with the two libcurl callbacks. It lives on the stack of perform(), which
// is enough because libcurl calls back only while curl_easy_perform runs.
struct Transfer {
    std::string body;
    std::size_t limit = 0;
    bool overLimit = false;
    const std::atomic<bool>* cancelled = nullptr;
};

size_t writeBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    // Tested before appending, so the body cannot grow past the limit: with a limit of 10 and 8
    // bytes held, a chunk of 3 is refused whole. The flag lets perform() tell this from other
    // write errors.
    if (transfer->body.size() + bytes > transfer->limit) {
        transfer->overLimit = true;
        return 0; // ends the transfer with a write error
    }
    transfer->body.append(data, bytes);
    return bytes;
}

int progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* transfer = static_cast<Transfer*>(user);
    // Any value but 0 makes libcurl abort with CURLE_ABORTED_BY_CALLBACK; this is how cancelling
    // reaches a transfer that is already running.
    return transfer->cancelled->load() ? 1 : 0;
}

// Error texts must not carry the query, which holds access keys.
std::string scrub(std::string text, const std::string& url) {
    auto query = url.find('?');
    if (query == std::string::npos) return text;
    const std::string tail = url.substr(query);
    for (auto at = text.find(tail); at != std::string::npos; at = text.find(tail))
        text.replace(at, tail.size(), "?...");
    return text;
}

} // namespace

DataTaskResult CurlTransport::perform(const URLRequest& request, const URLSessionConfiguration& configuration,
                                      const std::atomic<bool>& cancelled) {
    static std::once_flag once;
    // Transfers run on several threads, so the first ones may arrive together; call_once makes the
    // others wait until the global setup is done.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    DataTaskResult result;
    // Searching backwards from position 0 can match only at the start, so these are prefix tests.
    const bool http = request.url.rfind("http://", 0) == 0 || request.url.rfind("https://", 0) == 0;
    if (!http) {
        result.error = URLError{urlerror::kUnsupportedURL, "unsupported URL"};
        return result;
    }

    CURL* curl = curl_easy_init();
    if (!curl) {
        result.error = URLError{CURLE_FAILED_INIT, curl_easy_strerror(CURLE_FAILED_INIT)};
        return result;
    }
    Transfer transfer;
    transfer.limit = configuration.maximumResponseBytes;
    transfer.cancelled = &cancelled;
    char errorBuffer[CURL_ERROR_SIZE] = {0};

    // The shorter of the two timeouts wins. The floor of one millisecond matters because libcurl
    // takes 0 as no limit for the whole transfer: 0.0002 seconds would otherwise be cut to 0 ms.
    const double seconds =
        std::max(0.001, std::min(request.timeoutInterval, configuration.timeoutIntervalForRequest));
    const long timeoutMs = static_cast<long>(seconds * 1000.0);

    curl_slist* headers = nullptr;
    for (const auto& [name, value] : request.allHTTPHeaderFields) {
        // A line break would let a value start a header of its own, and a colon would end the name
        // early. Such a field is left out and the request goes on without it.
        if (name.find_first_of("\r\n:") != std::string::npos ||
            value.find_first_of("\r\n") != std::string::npos)
            continue;
        // curl_slist_append copies the text, so the temporary string may go at once.
        headers = curl_slist_append(headers, (name + ": " + value).c_str());
    }

    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Plain http is accepted for the first request only; a redirect has to lead to https or the
    // transfer fails.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, configuration.maximumRedirects);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps libcurl from using signals for timeouts, which act on the whole process and do not
    // suit transfers on many threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    // Stops early when the server announces too large a size. The check in writeBody is still
    // needed for bodies of unannounced length and for those that grow when unpacked.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(configuration.maximumResponseBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    // libcurl calls the progress function only with this switched off, and without it a cancel
    // would go unnoticed.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    if (request.httpMethod != "GET")
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.httpMethod.c_str());

    const CURLcode code = curl_easy_perform(curl);
    // Success means that an answer arrived, whatever its status: a 404 ends up here as a response
    // with its body and not as an error.
    if (code == CURLE_OK) {
        HTTPURLResponse response;
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        response.statusCode = static_cast<int>(status);
        char* contentType = nullptr;
        if (curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &contentType) == CURLE_OK && contentType)
            response.mimeType = mimeTypeFromContentType(contentType);
        // libcurl owns this string and frees it with the handle, so it is copied before the
        // cleanup below. After redirects it names the last URL, not the one requested.
        char* effective = nullptr;
        response.url = curl_easy_getinfo(curl, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective
                           ? std::string(effective)
                           : request.url;
        result.response = std::move(response);
        // Only a complete body is handed over; on the error paths what had arrived is dropped.
        result.data = std::move(transfer.body);
    } else if (transfer.overLimit || code == CURLE_FILESIZE_EXCEEDED) {
        result.error = URLError{urlerror::kResponseTooLarge,
                                "The response is larger than " +
                                    std::to_string(configuration.maximumResponseBytes) + " bytes."};
    } else if (code == CURLE_ABORTED_BY_CALLBACK && cancelled.load()) {
        result.error = URLError{urlerror::kCancelled, "cancelled"};
    } else {
        std::string text = curl_easy_strerror(code);
        if (errorBuffer[0]) text += std::string(" (") + errorBuffer + ")";
        result.error = URLError{static_cast<int>(code), scrub(std::move(text), request.url)};
    }
    // The handle refers to this list without copying it, so it may be freed only after the
    // transfer.
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return result;
}

// ---- sessions ----

struct URLSession::Impl {
    URLSessionConfiguration configuration;
    std::shared_ptr<URLTransport> transport;
    std::atomic<bool> cancelled{false};

    std::mutex mutex;
    std::condition_variable changed;
    // Tasks whose completion has not returned yet; this covers running transfers as well as queued
    // completions.
    std::size_t outstanding = 0;
    std::deque<std::function<void()>> callbacks;
    bool stopping = false;
    std::vector<std::thread> transfers;
    // Transfer threads that have handed over their result; the worker joins them.
    std::vector<std::thread::id> finished;
    std::thread worker;
    // Kept apart from worker, whose own id becomes empty once it is joined or detached.
    std::thread::id workerId;

    void enqueue(std::function<void()> callback) {
        {
            std::lock_guard guard(mutex);
            callbacks.push_back(std::move(callback));
        }
        changed.notify_all();
    }

    // Takes the threads of finished transfers out of the list (mutex held), to be joined unlocked.
    std::vector<std::thread> takeFinished() {
        std::vector<std::thread> done;
        for (auto id : finished) {
            auto it = std::find_if(transfers.begin(), transfers.end(),
                                   [&](const std::thread& t) { return t.get_id() == id; });
            // A session being destroyed has taken (and joins) every transfer itself.
            if (it != transfers.end()) {
                done.push_back(std::move(*it));
                transfers.erase(it);
            }
        }
        finished.clear();
        return done;
    }

    // Static, with a shared_ptr to its state, so that a detached worker can finish after the
    // session is gone.
    static void loop(const std::shared_ptr<Impl>& self) {
        for (;;) {
            std::function<void()> callback;
            std::vector<std::thread> done;
            {
                std::unique_lock lock(self->mutex);
                self->changed.wait(lock, [&] {
                    return !self->callbacks.empty() || !self->finished.empty() || self->stopping;
                });
                // Taken under the lock but joined after it is released, so new requests need not
                // wait for threads to end.
                done = self->takeFinished();
                if (!self->callbacks.empty()) {
                    callback = std::move(self->callbacks.front());
                    self->callbacks.pop_front();
                } else if (self->stopping && done.empty()) {
                    return;
                }
            }
            // A finished transfer has only its return left; joining it here keeps no thread dangling.
            for (auto& t : done)
                t.join();
            // Woken only to join a thread; there is no completion to count.
            if (!callback) continue;
            // Runs unlocked, so a completion may start another request on the same session.
            callback();
            {
                std::lock_guard guard(self->mutex);
                // Counted down only after the completion has returned, so waitUntilIdle also
                // covers the work done in it. A completion that calls waitUntilIdle itself still
                // counts and waits out the full timeout.
                --self->outstanding;
            }
            self->changed.notify_all();
        }
    }
};

URLSession::URLSession(URLSessionConfiguration configuration, std::shared_ptr<URLTransport> transport)
    : configuration_(configuration), impl_(std::make_shared<Impl>()) {
    impl_->configuration = configuration;
    impl_->transport = transport ? std::move(transport) : std::make_shared<CurlTransport>();
    // Held until workerId is set: the worker's first step takes this mutex, so no completion can
    // compare against an id not yet written.
    std::lock_guard guard(impl_->mutex);
    impl_->worker = std::thread([impl = impl_] { Impl::loop(impl); });
    impl_->workerId = impl_->worker.get_id();
}

URLSession::~URLSession() {
    // Set before the joins, or they would last until each transfer ended or timed out by itself.
    impl_->cancelled = true;
    std::vector<std::thread> transfers;
    {
        std::lock_guard guard(impl_->mutex);
        // With the list emptied under the lock, the worker finds no entry for these threads and
        // cannot join them a second time.
        transfers.swap(impl_->transfers);
    }
    // Cancelled transfers end quickly and queue their completions.
    for (auto& t : transfers)
        t.join();
    {
        std::lock_guard guard(impl_->mutex);
        // Set only after the joins: by then each transfer has queued its completion, and the
        // worker empties the queue before it heeds this flag, so none is lost.
        impl_->stopping = true;
    }
    impl_->changed.notify_all();
    // Destroyed from one of its own completions: the worker finishes the queue and ends by itself.
    if (std::this_thread::get_id() == impl_->workerId) {
        impl_->worker.detach();
    } else {
        impl_->worker.join();
    }
}

void URLSession::dataTask(URLRequest request, CompletionHandler completion) {
    std::lock_guard guard(impl_->mutex);
    ++impl_->outstanding;
    // A late request still gets its answer through the queue, so its completion runs on the worker
    // like the others and not inside this call.
    if (impl_->stopping || impl_->cancelled) {
        impl_->callbacks.push_back([completion = std::move(completion)] {
            DataTaskResult result;
            result.error = URLError{urlerror::kCancelled, "cancelled"};
            completion(std::move(result));
        });
        impl_->changed.notify_all();
        return;
    }
    // The mutex is held while the thread starts. The new thread needs it to report itself
    // finished, so it is in the list before the worker can look for it.
    impl_->transfers.emplace_back(
        [impl = impl_, request = std::move(request), completion = std::move(completion)]() mutable {
            DataTaskResult result = impl->transport->perform(request, impl->configuration, impl->cancelled);
            impl->enqueue([result = std::move(result), completion = std::move(completion)]() mutable {
                completion(std::move(result));
            });
            {
                std::lock_guard guard(impl->mutex);
                // Comes after the completion is queued, because the worker joins this thread as
                // soon as it sees the id, and only the notification and the return are left by
                // then.
                impl->finished.push_back(std::this_thread::get_id());
            }
            impl->changed.notify_all();
        });
}

bool URLSession::waitUntilIdle(double timeoutSeconds) {
    std::unique_lock lock(impl_->mutex);
    // Answers false when the time runs out first; a timeout of 0 only asks for the present state.
    return impl_->changed.wait_for(lock, std::chrono::duration<double>(timeoutSeconds),
                                   [&] { return impl_->outstanding == 0; });
}

bool URLSession::isCallbackThread() const {
    return std::this_thread::get_id() == impl_->workerId;
}

} // namespace foundation
