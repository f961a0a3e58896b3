/*
 * Checks the status that the manual, the system and the shared monitor answer, and that the shared
 * one can be swapped for a while.
 */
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
    // A third status exists, requiresConnection, and the system monitor must not answer it.
    EXPECT_TRUE(status == network::PathStatus::satisfied || status == network::PathStatus::unsatisfied);
}

} // namespace

namespace {

TEST(PathMonitor, SharedMonitorOfTestProgramsHasNoNetworkAndCanBeReplaced) {
    // This pointer is kept for the last line: once the override ends, the very same monitor must
    // be back, not a new one.
    auto offline = network::PathMonitor::shared();
    EXPECT_EQ(offline->currentPath().status, network::PathStatus::unsatisfied);
    {
        auto online = std::make_shared<network::ManualPathMonitor>(network::PathStatus::satisfied);
        // The override lasts until the end of this block.
        foundation::Shared<network::PathMonitor>::Override use(online);
        EXPECT_EQ(network::PathMonitor::shared(), online);
    }
    EXPECT_EQ(network::PathMonitor::shared(), offline);
}

} // namespace
