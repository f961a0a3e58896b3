#pragma once
// The loopback server of the tests answering in the shapes of the rate services: latest rates,
// digital prices, time series, one-day rates. Any path's reply can be replaced (error bodies,
// other MIME types, slow answers, large bodies).
#include "packages/rates/KTRateServiceSettings.hpp"
#include "platform/testing/LoopbackServer.hpp"

namespace rates_testing {

class RateServer : public varnel_testing::LoopbackServer {
  public:
    RateServer();

    // Every host pointed at this server, with test keys.
    KTRateServiceSettings settings() const;

    static constexpr const char* kFastforexKey = "0123456789-abcdefabcd-kwpmxz";
    static constexpr const char* kAppId = "7b1f94c2e8a05d3c6f17b9e2a4d80c53";
    static constexpr const char* kApilayerKey = "Hq8LwZ2pVn5KcT9sRd3XbM6fGj1YeA7u";
};

} // namespace rates_testing
