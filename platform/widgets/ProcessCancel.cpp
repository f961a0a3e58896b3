#include "platform/widgets/ProcessCancel.hpp"

#include <cstdint>
#include <sys/eventfd.h>
#include <unistd.h>

namespace widgets {

ProcessCancel::ProcessCancel() : fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

ProcessCancel::~ProcessCancel() {
    if (fd_ >= 0) close(fd_);
}

void ProcessCancel::cancel() {
    if (cancelled_.exchange(true)) return;
    // Never read back: the descriptor stays readable for every later poll.
    const std::uint64_t one = 1;
    if (fd_ >= 0 && write(fd_, &one, sizeof one) < 0) {
        // The flag alone then tells the runs.
    }
}

} // namespace widgets
