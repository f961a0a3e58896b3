#pragma once
// A transport that never reaches a network: every request fails as a device without one would.
// The test main makes it the shared URL session's, so code that reaches shared services stays
// offline in every test program.
#include <atomic>

#include "platform/foundation/URLSession.hpp"

namespace varnel_testing {

class OfflineTransport final : public foundation::URLTransport {
  public:
    static constexpr int kNotConnectedToInternet = -1009;

    foundation::DataTaskResult perform(const foundation::URLRequest& request,
                                       const foundation::URLSessionConfiguration& configuration,
                                       const std::atomic<bool>& cancelled) override;
};

} // namespace varnel_testing
