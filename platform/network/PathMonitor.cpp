/*
 * Reduces the interface list of getifaddrs to one status, which is unsatisfied also when the list
 * cannot be read.
 */
#include "platform/network/PathMonitor.hpp"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace network {

Path SystemPathMonitor::currentPath() const {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return Path{PathStatus::unsatisfied};
    bool usable = false;
    // An interface appears once for each of its addresses; the walk stops at the first usable
    // entry.
    for (ifaddrs* entry = list; entry && !usable; entry = entry->ifa_next) {
        // An interface without an address has a null ifa_addr, so this check must come before the
        // family is read.
        if (!entry->ifa_addr) continue;
        const int family = entry->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6) continue;
        const unsigned flags = entry->ifa_flags;
        usable = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return Path{usable ? PathStatus::satisfied : PathStatus::unsatisfied};
}

std::shared_ptr<PathMonitor> PathMonitor::makeShared() {
    return makeSystemPathMonitor();
}

std::shared_ptr<PathMonitor> makeSystemPathMonitor() {
    auto monitor = std::make_shared<SystemPathMonitor>();
    monitor->start();
    return monitor;
}

} // namespace network
