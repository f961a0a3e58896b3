/*
 * Moves length-prefixed messages over two file descriptors with blocking-style loops that resume
 * after short transfers and interrupted calls. Reading takes the header first, then either the
 * body or, for an oversized one, a discard of the same length, so the next read starts at a
 * header. Writing builds header and body as one frame and sends it to the end.
 */
#include "platform/web-extension/NativeMessagePort.hpp"

#include <array>
#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace webextension {

NativeMessagePort::NativeMessagePort(int input, int output, std::uint32_t maximumIncomingBytes)
    : input_(input), output_(output), maximumIncomingBytes_(maximumIncomingBytes) {}

// A pipe may hand over fewer bytes than asked for, so the loop goes on from `done`. A size of 0
// succeeds without reading.
bool NativeMessagePort::readExactly(char* into, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(input_, into + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Memory stays at one 64 KB buffer whatever the length: 150000 bytes go as 65536, 65536 and 18928.
bool NativeMessagePort::discard(std::size_t size) {
    std::array<char, 64 * 1024> sink{};
    while (size > 0) {
        const std::size_t piece = std::min(size, sink.size());
        if (!readExactly(sink.data(), piece)) return false;
        size -= piece;
    }
    return true;
}

NativeMessagePort::Incoming NativeMessagePort::read() {
    Incoming incoming;
    char header[4];
    std::size_t got = 0;
    // The header has its own loop because the count matters on failure: 0 bytes is the end of
    // input, 1 to 3 bytes a cut-off header.
    while (got < sizeof header) {
        const ssize_t n = ::read(input_, header + got, sizeof header - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            incoming.status = got == 0 ? Status::endOfInput : Status::truncated;
            return incoming;
        }
        got += static_cast<std::size_t>(n);
    }
    std::uint32_t length = 0;
    std::memcpy(&length, header, sizeof length);
    incoming.declaredLength = length;
    if (length > maximumIncomingBytes_) {
        incoming.status = discard(length) ? Status::tooLarge : Status::truncated;
        return incoming;
    }
    incoming.text.resize(length);
    if (!readExactly(incoming.text.data(), length)) {
        // Drops the partly filled buffer, so a cut-off message is not handed out as text.
        incoming.text.clear();
        incoming.status = Status::truncated;
        return incoming;
    }
    incoming.status = Status::message;
    return incoming;
}

bool NativeMessagePort::write(std::string_view message) {
    // The limit counts the message alone, without its 4 header bytes.
    if (message.size() > kMaximumOutgoingBytes) return false;
    const auto length = static_cast<std::uint32_t>(message.size());
    std::string frame(sizeof length, '\0');
    std::memcpy(frame.data(), &length, sizeof length);
    frame.append(message);
    std::size_t done = 0;
    while (done < frame.size()) {
        const ssize_t n = ::write(output_, frame.data() + done, frame.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace webextension
