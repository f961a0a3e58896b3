// The real libcurl transport against a loopback server.
#include <gtest/gtest.h>

#include <future>

#include "platform/foundation/URLSession.hpp"
#include "platform/testing/LoopbackServer.hpp"

namespace {

using foundation::DataTaskResult;
using foundation::URLRequest;
using varnel_testing::LoopbackServer;

// Turns the callback of dataTask into a blocking call: the callback stores the result in a promise
// and this function waits on its future. The 20 seconds lie well above the one-second request
// timeout set below, so a request that times out still comes back as an ordinary result.
DataTaskResult fetch(foundation::URLSession& session, URLRequest request) {
    std::promise<DataTaskResult> done;
    session.dataTask(std::move(request), [&](DataTaskResult r) { done.set_value(std::move(r)); });
    auto future = done.get_future();
    EXPECT_EQ(future.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    return future.get();
}

TEST(CurlTransport, StatusMimeCapRedirectsAndTimeout) {
    LoopbackServer server;
    foundation::URLSessionConfiguration configuration;
    configuration.timeoutIntervalForRequest = 1;
    configuration.maximumResponseBytes = std::size_t{64} * 1024;
    foundation::URLSession session(configuration);

    server.setReply("/mime", {201, "application/json; charset=utf-8", R"({"a":1})"});
    URLRequest request(server.baseURL() + "/mime?x=1");
    request.setAllHTTPHeaderFields({{"accept", "application/json"}});
    auto ok = fetch(session, request);
    ASSERT_FALSE(ok.error) << ok.error->localizedDescription;
    ASSERT_TRUE(ok.response);
    EXPECT_EQ(ok.response->statusCode, 201);
    EXPECT_EQ(ok.response->mimeType, "application/json");
    EXPECT_EQ(ok.data, R"({"a":1})");
    EXPECT_EQ(server.requests().back().headers.find("accept")->second, "application/json");
    EXPECT_EQ(server.requests().back().target, "/mime?x=1");

    // Status 418 still yields a response with its body. The type is expected in lower case, cut at
    // the semicolon and without the space before it.
    server.setReply("/teapot", {418, "Text/Plain ; charset=ascii", "short and stout"});
    auto teapot = fetch(session, URLRequest(server.baseURL() + "/teapot"));
    ASSERT_TRUE(teapot.response);
    EXPECT_EQ(teapot.response->statusCode, 418);
    EXPECT_EQ(teapot.response->mimeType, "text/plain");
    EXPECT_EQ(teapot.data, "short and stout");

    // One byte over the cap: 65537 against 65536. The result then carries an error and no data,
    // not a shortened body.
    server.setReply("/big", {200, "application/json", std::string(64 * 1024 + 1, ' ')});
    auto big = fetch(session, URLRequest(server.baseURL() + "/big"));
    ASSERT_TRUE(big.error);
    EXPECT_EQ(big.error->code, foundation::urlerror::kResponseTooLarge);
    EXPECT_FALSE(big.data);

    // Redirects go to https only.
    server.setReply("/moved", {302, "text/plain", "", 0, server.baseURL() + "/mime"});
    // The last request the server saw is still /moved, which shows that the redirect was refused
    // before /mime was asked for.
    auto moved = fetch(session, URLRequest(server.baseURL() + "/moved"));
    ASSERT_TRUE(moved.error);
    EXPECT_EQ(server.requests().back().path, "/moved");

    server.setReply("/slow", {200, "application/json", "{}", 30});
    // The query holds a made-up key. Its value must not turn up in the error's description, since
    // such texts are easily shown or logged.
    auto slow = fetch(session, URLRequest(server.baseURL() + "/slow?api_key=secret"));
    ASSERT_TRUE(slow.error);
    EXPECT_FALSE(slow.response);
    EXPECT_EQ(slow.error->localizedDescription.find("secret"), std::string::npos);
}

} // namespace
