// Record ids: distinct over many draws, with the version-4 and variant bits, and not repeated by a
// process forked from one that had drawn already (a generator kept in the process would be).
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/foundation/UUID.hpp"

using foundation::makeUUID;

TEST(UUIDDraws, HundredThousandAreDistinctVersionFourIds) {
    std::set<std::string> seen;
    for (int i = 0; i < 100'000; ++i) {
        const std::string id = makeUUID();
        ASSERT_TRUE(foundation::isUUID(id)) << id;
        ASSERT_EQ(id[14], '4') << id;
        ASSERT_NE(std::string("89AB").find(id[19]), std::string::npos) << id;
        ASSERT_EQ(id.find_first_of("abcdef"), std::string::npos) << id;
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 100'000u);
}

TEST(UUIDDraws, AForkedChildDrawsOtherIdsThanItsParent) {
    (void)makeUUID(); // whatever the generator keeps is set up before the fork
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const std::string id = makeUUID();
        const bool written = ::write(pipe[1], id.data(), id.size()) == static_cast<ssize_t>(id.size());
        ::_exit(written ? 0 : 1);
    }
    ::close(pipe[1]);
    const std::string mine = makeUUID();
    char buffer[36];
    std::size_t got = 0;
    for (ssize_t n; got < sizeof buffer && (n = ::read(pipe[0], buffer + got, sizeof buffer - got)) > 0;)
        got += static_cast<std::size_t>(n);
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_EQ(got, sizeof buffer);
    EXPECT_NE(std::string(buffer, got), mine);
}
