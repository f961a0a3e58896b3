// The single-instance channel over a real Unix socket, and the focus filter's settings file.
#include <fstream>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "app/shell/FileFocusFilterProvider.hpp"
#include "app/shell/InstanceChannel.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/testing/Testing.hpp"

// A message travels as one line: the kind's word, a space, the argument and a newline. Decoding
// gives nothing for an empty text, an empty argument, a tab inside the argument, an unknown word,
// or a 5000 character argument without its newline.
TEST(InstanceMessage, EncodesOnlyWhatCanTravel) {
    InstanceMessage url{InstanceMessage::Kind::openURL, "quondel://currency_pairs/EUR_JPY"};
    ASSERT_TRUE(url.encoded());
    EXPECT_EQ(*url.encoded(), "open-url quondel://currency_pairs/EUR_JPY\n");
    EXPECT_EQ(InstanceMessage::decode(*url.encoded()), url);
    EXPECT_EQ(InstanceMessage::decode("shortcut com.halvenworks.quondel.paste\n"),
              (InstanceMessage{InstanceMessage::Kind::shortcut, "com.halvenworks.quondel.paste"}));
    InstanceMessage result{InstanceMessage::Kind::searchResult, "EUR?6F9619FF-8B86-D011-B42D-00C04FC964FF"};
    EXPECT_EQ(*result.encoded(), "search-result EUR?6F9619FF-8B86-D011-B42D-00C04FC964FF\n");
    EXPECT_EQ(InstanceMessage::decode(*result.encoded()), result);
    for (const std::string& bad : std::vector<std::string>{"", "open-url \n", "open-url a\tb\n", "launch x\n",
                                                           "open-url " + std::string(5000, 'a')})
        EXPECT_FALSE(InstanceMessage::decode(bad)) << bad.substr(0, 20);
    // Written out as it stands, this argument would put a second line, "shortcut b", on the wire.
    // encoded() therefore returns no value, and callers have to check for that before using the
    // text.
    EXPECT_FALSE((InstanceMessage{InstanceMessage::Kind::openURL, "a\nshortcut b"}.encoded()));
}

TEST(InstanceChannel, HandsMessagesToTheRunningInstanceOnly) {
    varnel_testing::TempDir dir;
    const auto path = dir.path() / "instance.sock";
    // Nobody listens on the path yet, so send() reports false; a caller can tell from this that no
    // instance is running.
    EXPECT_FALSE(InstanceChannel::send({InstanceMessage::Kind::openURL, "quondel://forexPage/"}, path));
    std::vector<InstanceMessage> received;
    auto channel = InstanceChannel::listen(path, [&](const InstanceMessage& m) { received.push_back(m); });
    ASSERT_TRUE(channel);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask drops the file type bits that stat() also returns. What remains, 0600, lets only
    // the owner read and write the socket.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // A second instance finds the first one listening.
    EXPECT_FALSE(InstanceChannel::listen(path, [](const InstanceMessage&) {}));
    EXPECT_TRUE(InstanceChannel::send({InstanceMessage::Kind::openURL, "quondel://forexPage/"}, path));
    EXPECT_TRUE(
        InstanceChannel::send({InstanceMessage::Kind::shortcut, "com.halvenworks.quondel.camera"}, path));
    // A peer speaking something else is answered "refused" and changes nothing.
    int raw = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
    // Connecting by hand goes round send(), which can only write messages that encode.
    ASSERT_EQ(::connect(raw, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::write(raw, "rm -rf /\n", 9), 9);
    char reply[16] = {};
    // read() blocks this thread, so the answer has to come without the main run loop being turned
    // here. Reading one byte less than the zeroed buffer holds keeps a terminator for the text
    // comparison.
    EXPECT_GT(::read(raw, reply, sizeof reply - 1), 0);
    EXPECT_STREQ(reply, "refused\n");
    ::close(raw);
    // The handler's messages are awaited on the main run loop: a true result from send() is not
    // taken as proof that the handler has already run.
    foundation::RunLoop::main().runUntil([&] { return received.size() == 2; }, 5);
    // Three peers wrote to the socket but two messages arrived, so the refused line never became a
    // message.
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].argument, "quondel://forexPage/");
    EXPECT_EQ(received[1].kind, InstanceMessage::Kind::shortcut);
    // The channel owns the socket file: destroying the channel removes it.
    channel.reset();
    EXPECT_FALSE(std::filesystem::exists(path));
}

// bind() creates the socket file and closing the descriptor does not delete it, which is the state
// a process leaves when it ends without cleaning up. A file on the path is thus no proof of a
// running instance; listen() has to take over this one, yet give way to a live listener.
TEST(InstanceChannel, ReplacesASocketLeftByAnInstanceThatEnded) {
    varnel_testing::TempDir dir;
    const auto path = dir.path() / "instance.sock";
    int left = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
    ASSERT_EQ(::bind(left, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::close(left);
    auto channel = InstanceChannel::listen(path, [](const InstanceMessage&) {});
    EXPECT_TRUE(channel);
}

// The folder is created by the time socketPath() returns, with mode 0700, so only its owner can
// enter it.
TEST(InstanceChannel, SocketFolderIsPrivateAndPerProfile) {
    varnel_testing::TempDir runtime;
    varnel_testing::ScopedEnv xdg("XDG_RUNTIME_DIR", runtime.path().string());
    auto first = InstanceChannel::socketPath();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->parent_path(), runtime.path() / "varnel");
    EXPECT_EQ(varnel_testing::modeOf(first->parent_path()), 0700u);
    // The runtime directory stays the same while the home folder changes, so the difference in the
    // path can only come from the profile.
    varnel_testing::TempHome otherProfile;
    EXPECT_NE(InstanceChannel::socketPath(), first);
}

TEST(FileFocusFilterProvider, ReadsTheFileOrTheDefaultAndThrowsOnBadContent) {
    varnel_testing::TempDir dir;
    FileFocusFilterProvider provider(dir.path() / "focus-filter.json");
    EXPECT_EQ(provider.current().themeMode, AppIntentThemeMode::varnelDefault);
    EXPECT_FALSE(provider.current().fromCurrency);
    // The temporary stream truncates the file and closes at the end of the statement, so the text
    // is on disk before the next current(). One provider serves all the contents below, which
    // shows that current() reads the file anew at each call.
    auto write = [&](const std::string& text) { std::ofstream(provider.file()) << text; };
    write(R"({"themeMode": "light", "fromCurrency": "EUR", "toCurrency": "JPY"})");
    auto filter = provider.current();
    EXPECT_EQ(filter.themeMode, AppIntentThemeMode::light);
    ASSERT_TRUE(filter.fromCurrency && filter.toCurrency);
    EXPECT_EQ(filter.fromCurrency->code, "EUR");
    EXPECT_EQ(filter.toCurrency->code, "JPY");
    // Keys may be left out: a theme without currencies is a valid filter.
    write(R"({"themeMode": "dark"})");
    EXPECT_EQ(provider.current().themeMode, AppIntentThemeMode::dark);
    // In turn: broken JSON, a list in place of an object, an unknown theme, a text that is no
    // currency code, and an empty file. The empty file throws, whereas the missing file above gave
    // the default.
    for (const char* bad : {"{", "[]", R"({"themeMode": "sepia"})", R"({"fromCurrency": "../x"})", ""}) {
        write(bad);
        EXPECT_THROW(provider.current(), std::runtime_error) << bad;
    }
}
