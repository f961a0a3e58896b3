/*
 * Drives the port through real pipes from a single thread. The frames are small enough to fit in
 * the pipe's buffer, so they can be written in full before anything is read.
 */
#include "platform/web-extension/NativeMessagePort.hpp"

#include <cstring>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

using webextension::NativeMessagePort;

namespace {

// Owns both ends of a pipe. closeWrite sets its end to -1, so the destructor can call it again
// without closing a descriptor twice.
struct Pipe {
    int fds[2] = {-1, -1};
    Pipe() { EXPECT_EQ(::pipe(fds), 0); }
    ~Pipe() {
        closeWrite();
        if (fds[0] >= 0) ::close(fds[0]);
    }
    void closeWrite() {
        if (fds[1] >= 0) ::close(fds[1]);
        fds[1] = -1;
    }
    // The length is passed apart from the bytes, so a frame can declare more than it carries.
    void send(std::uint32_t length, std::string_view bytes) {
        ASSERT_EQ(::write(fds[1], &length, sizeof length), 4);
        ASSERT_EQ(::write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
};

} // namespace

TEST(NativeMessagePort, ReadsFramesInTurnAndTellsACleanEndFromATruncatedOne) {
    Pipe pipe;
    pipe.send(7, R"({"a":1})");
    pipe.send(2, "{}");
    // Declares 10 bytes but sends 4; closing the write end then makes the missing 6 an end of
    // input, where the read would otherwise block.
    pipe.send(10, "{\"b\"");
    pipe.closeWrite();
    NativeMessagePort port(pipe.fds[0], -1);
    EXPECT_EQ(port.read().text, R"({"a":1})");
    EXPECT_EQ(port.read().text, "{}");
    EXPECT_EQ(port.read().status, NativeMessagePort::Status::truncated);
    EXPECT_EQ(port.read().status, NativeMessagePort::Status::endOfInput);
}

TEST(NativeMessagePort, DropsAnOversizedMessageAndStaysInStep) {
    Pipe pipe;
    pipe.send(100, std::string(100, 'x'));
    pipe.send(2, "{}");
    pipe.closeWrite();
    // The cap of 64 is below the first frame's 100 bytes, while the second frame fits.
    NativeMessagePort port(pipe.fds[0], -1, 64);
    const auto refused = port.read();
    EXPECT_EQ(refused.status, NativeMessagePort::Status::tooLarge);
    EXPECT_EQ(refused.declaredLength, 100u);
    EXPECT_TRUE(refused.text.empty());
    EXPECT_EQ(port.read().text, "{}");
}

TEST(NativeMessagePort, WritesFramesUpToTheBrowsersLimitOnly) {
    Pipe pipe;
    NativeMessagePort port(-1, pipe.fds[1]);
    EXPECT_FALSE(port.write(std::string(NativeMessagePort::kMaximumOutgoingBytes + 1, 'x')));
    EXPECT_TRUE(port.write(R"({"ok":true})"));
    std::uint32_t length = 0;
    // Finding 11 as the first length also shows that the refused message left no bytes in the
    // pipe.
    ASSERT_EQ(::read(pipe.fds[0], &length, 4), 4);
    EXPECT_EQ(length, 11u);
    std::string text(length, '\0');
    ASSERT_EQ(::read(pipe.fds[0], text.data(), length), 11);
    EXPECT_EQ(text, R"({"ok":true})");
}
