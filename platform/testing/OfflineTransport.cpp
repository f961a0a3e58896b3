/*
 * Answers each request at once with a result carrying the not-connected error, ignoring the
 * request, the configuration and the cancel flag.
 */
#include "platform/testing/OfflineTransport.hpp"

namespace varnel_testing {

foundation::DataTaskResult OfflineTransport::perform(const foundation::URLRequest&,
                                                     const foundation::URLSessionConfiguration&,
                                                     const std::atomic<bool>&) {
    foundation::DataTaskResult result;
    result.error = foundation::URLError{kNotConnectedToInternet, "The network is off in test programs."};
    return result;
}

} // namespace varnel_testing
