#pragma once
// A message bus of the test's own: dbus-daemon with a configuration in a temporary folder,
// listening on a socket there and letting anyone own any name. Stopped on destruction.
#include <string>
#include <sys/types.h>

#include "platform/testing/Testing.hpp"

class PrivateBus {
  public:
    PrivateBus();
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
