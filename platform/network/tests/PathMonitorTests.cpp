#include <gtest/gtest.h>

#include "platform/network/PathMonitor.hpp"

namespace {

TEST(PathMonitor, ManualStatusIsWhatWasSet) {
    network::ManualPathMonitor monitor;
    EXPECT_EQ(monitor.currentPath().status, network::PathStatus::satisfied);
    monitor.setStatus(network::PathStatus::unsatisfied);
    EXPECT_EQ(monitor.currentPath().status, network::PathStatus::unsatisfied);
}

TEST(PathMonitor, SystemMonitorAnswersAStatus) {
    // The machine's own state is unknown here; the read must work and answer one of the two.
    auto monitor = network::makeSystemPathMonitor();
    auto status = monitor->currentPath().status;
    EXPECT_TRUE(status == network::PathStatus::satisfied || status == network::PathStatus::unsatisfied);
}

} // namespace
