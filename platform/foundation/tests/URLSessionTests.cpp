/*
 * Checks request headers, the URL helpers and the way a session runs transfers and reports them.
 * Most session tests pass in a transport that answers from memory, so they need no network.
 * Completions run on the session's worker thread and capture locals of the test by reference; the
 * test therefore waits on a promise or on waitUntilIdle before those locals go away.
 */
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "platform/foundation/URLSession.hpp"

namespace {

using foundation::DataTaskResult;
using foundation::URLRequest;
using foundation::URLSession;

TEST(URLRequest, AddAppendsAndReplacingAllLeavesOnlyTheNewSet) {
    URLRequest request("https://example.org/a");
    request.addValue("k1", "apikey");
    request.addValue("text/plain", "Accept");
    // Header names match in any case, so this value joins the Accept entry after a comma instead
    // of making a second one.
    request.addValue("application/json", "accept");
    EXPECT_EQ(request.value("APIKEY"), "k1");
    EXPECT_EQ(request.value("Accept"), "text/plain, application/json");
    // The whole set is replaced, which is why apikey has no value afterwards.
    request.setAllHTTPHeaderFields({{"accept", "application/json"}});
    ASSERT_EQ(request.allHTTPHeaderFields.size(), 1u);
    EXPECT_FALSE(request.value("apikey"));
    request.setValue("x", "Accept");
    EXPECT_EQ(request.value("accept"), "x");
    EXPECT_EQ(request.allHTTPHeaderFields.size(), 1u);
    EXPECT_EQ(request.httpMethod, "GET");
    EXPECT_EQ(request.timeoutInterval, 60);
}

TEST(URLSessionHelpers, MimeTypesPercentEncodingAndRedaction) {
    EXPECT_EQ(foundation::mimeTypeFromContentType("application/json; charset=utf-8"), "application/json");
    EXPECT_EQ(foundation::mimeTypeFromContentType(" Application/JSON "), "application/json");
    EXPECT_EQ(foundation::mimeTypeFromContentType(""), std::nullopt);
    // Encodes a single query value, so separators such as / & and = are escaped too, and a space
    // becomes %20 and not a plus sign.
    EXPECT_EQ(foundation::percentEncode("BTC/USD,a b&c=d"), "BTC%2FUSD%2Ca%20b%26c%3Dd");
    // The query is cut off as a whole, not key by key, so no parameter value can reach a log.
    EXPECT_EQ(foundation::redactedURL("https://h/p?api_key=secret"), "https://h/p?...");
    EXPECT_EQ(foundation::redactedURL("https://h/p"), "https://h/p");
}

// Answers at once with status 200 and the request's URL as the body, which lets a completion tell
// which request it belongs to.
struct EchoTransport : foundation::URLTransport {
    DataTaskResult perform(const URLRequest& request, const foundation::URLSessionConfiguration&,
                           const std::atomic<bool>&) override {
        DataTaskResult result;
        result.data = request.url;
        result.response = foundation::HTTPURLResponse{request.url, 200, "application/json"};
        return result;
    }
};

TEST(URLSession, CompletionsRunOnceOnTheSessionWorkerThread) {
    URLSession session({}, std::make_shared<EchoTransport>());
    std::promise<std::thread::id> first, second;
    std::atomic<int> calls{0};
    session.dataTask(URLRequest("https://a/1"), [&](const DataTaskResult& r) {
        ++calls;
        EXPECT_EQ(r.data, "https://a/1");
        EXPECT_TRUE(session.isCallbackThread());
        first.set_value(std::this_thread::get_id());
    });
    session.dataTask(URLRequest("https://a/2"), [&](const DataTaskResult&) {
        ++calls;
        second.set_value(std::this_thread::get_id());
    });
    // get() blocks until the completion has run. Equal thread ids show that both completions share
    // one worker, and the next check that it is not the test's thread.
    auto a = first.get_future().get();
    auto b = second.get_future().get();
    EXPECT_EQ(a, b);
    EXPECT_NE(a, std::this_thread::get_id());
    // A promise is set before its completion returns, so this waits for the session to finish
    // before the calls are counted.
    ASSERT_TRUE(session.waitUntilIdle(5));
    EXPECT_EQ(calls.load(), 2);
}

TEST(URLSession, ManyTransfersCompleteOnceEachAndTheSessionEndsInItsOwnCompletion) {
    auto session = std::make_shared<URLSession>(foundation::URLSessionConfiguration{},
                                                std::make_shared<EchoTransport>());
    constexpr int kTasks = 40;
    std::atomic<int> calls{0};
    for (int i = 0; i < kTasks; ++i)
        session->dataTask(URLRequest("https://a/" + std::to_string(i)),
                          [&](const DataTaskResult&) { ++calls; });
    ASSERT_TRUE(session->waitUntilIdle(10));
    EXPECT_EQ(calls.load(), kTasks);

    std::promise<void> ended;
    // The lambda owns a share of the session and is mutable because reset() changes that captured
    // copy. Destroying the session here means its destructor runs on the worker, where waiting for
    // that same thread to end would never finish.
    session->dataTask(URLRequest("https://a/last"), [&, held = session](const DataTaskResult&) mutable {
        held.reset(); // the last owner: the session ends on its own worker
        ended.set_value();
    });
    session.reset();
    // Returns once the completion has got past held.reset(), so a hang while the session ends
    // would show up here.
    ended.get_future().get();
}

TEST(URLSession, SharedSessionOfTestProgramsIsOffline) {
    // The completion takes its result by value and moves it into the promise, so the checks run on
    // the test's thread after the transfer has ended.
    std::promise<DataTaskResult> done;
    URLSession::shared()->dataTask(URLRequest("https://example.org/"),
                                   [&](DataTaskResult r) { done.set_value(std::move(r)); });
    auto result = done.get_future().get();
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->code, -1009);
    EXPECT_FALSE(result.response);
}

TEST(URLSession, CurlRefusesSchemesOtherThanHttp) {
    // No transport is passed, so the session uses its default one, and the file URL must end in an
    // error without any data being read into the result.
    URLSession session;
    std::promise<DataTaskResult> done;
    session.dataTask(URLRequest("file:///etc/passwd"),
                     [&](DataTaskResult r) { done.set_value(std::move(r)); });
    auto result = done.get_future().get();
    ASSERT_TRUE(result.error);
    EXPECT_FALSE(result.data);
    EXPECT_EQ(result.error->code, foundation::urlerror::kUnsupportedURL);
}

} // namespace
