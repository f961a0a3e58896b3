#pragma once
// A message bus of the test's own: dbus-daemon with a configuration in a temporary folder,
// listening on a socket there and letting anyone own any name; it starts the services of the
// given folders (D-Bus service files) in the environment the test process has when the bus
// starts. Stopped on destruction.
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

#include "platform/testing/Testing.hpp"

class PrivateBus {
  public:
    explicit PrivateBus(const std::vector<std::filesystem::path>& serviceDirectories = {});
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    // Empty when no daemon could start (the tests then skip).
    const std::string& address() const { return address_; }

  private:
    varnel_testing::TempDir dir_;
    pid_t pid_ = -1;
    std::string address_;
};
