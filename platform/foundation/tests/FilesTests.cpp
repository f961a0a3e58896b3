/*
 * Checks where the program puts its data, which modes files and folders get, and how writing,
 * reading and locking behave when the disk is not as expected. Most tests build an awkward
 * setting, such as an odd umask, a link, a pipe or a path that cannot be resolved. They then look
 * both at the returned result and at what is left on disk. The path functions read the environment
 * at each call, so a variable has to be overridden before the call that should see it.
 */
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <variant>

#include <gtest/gtest.h>

#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/Files.hpp"
#include "platform/testing/Testing.hpp"

namespace fs = std::filesystem;
using namespace foundation;

using varnel_testing::modeOf;
using varnel_testing::ScopedUmask;

TEST(Files, AppGroupContainerFollowsVarnelHomeAndIsPrivate) {
    varnel_testing::TempHome home;
    // The call makes the folder as well as naming it, so its mode can be read straight away.
    auto container = paths::appGroupContainer();
    EXPECT_EQ(container, home.path() / "group.com.halvenworks.quondel");
    EXPECT_EQ(modeOf(container), 0700u);
    EXPECT_TRUE(paths::isInside(paths::programDirectory(), home.path()));
}

TEST(Files, EveryFolderMadeIsPrivateWhateverTheUmask) {
    varnel_testing::TempDir dir;
    const auto outside = modeOf(dir.path());
    // The masks pull in different directions: 0 removes no bits, so a wide create mode would stay
    // wide, while 0277 turns 0700 into 0500, a folder its owner cannot write to. The right mode is
    // needed at each level before the next one can be made inside it.
    for (mode_t mask : {mode_t{0}, mode_t{022}, mode_t{0277}}) {
        SCOPED_TRACE(mask);
        ScopedUmask umask(mask);
        // The mask is written in decimal, so the names are home-0, home-18 and home-191. Each
        // round gets a tree of its own and really creates its folders.
        const fs::path top = dir.path() / ("home-" + std::to_string(mask));
        const fs::path deepest = top / "programs" / "Varnel" / "Library" / "Preferences";
        ASSERT_TRUE(paths::createDirectories(deepest).isSuccess());
        // Goes up from the deepest folder to the temporary one and checks each level, not just the
        // last.
        for (fs::path p = deepest; p != dir.path(); p = p.parent_path())
            EXPECT_EQ(modeOf(p), 0700u) << p;
        // A folder that was there is left as it was.
        EXPECT_EQ(modeOf(dir.path()), outside);
        auto file = deepest / "standard.json";
        ASSERT_TRUE(files::writeAtomically(file, "{}").isSuccess());
        EXPECT_EQ(modeOf(file), 0600u);
    }
}

TEST(Files, HomesThatCannotBeUsedAreErrorsNotStops) {
    varnel_testing::TempDir dir;
    // Each home comes with the system error expected from it. The calls must hand that error on
    // unchanged instead of throwing.
    const std::vector<std::pair<fs::path, std::errc>> homes = {
        {varnel_testing::overlongPath(dir.path()), std::errc::filename_too_long},
        {varnel_testing::loopingPath(dir.path()), std::errc::too_many_symbolic_link_levels},
    };
    for (const auto& [home, expected] : homes) {
        // Cut to 80 characters, as the overlong path would flood the output.
        SCOPED_TRACE(home.native().substr(0, 80));
        varnel_testing::ScopedEnv env("VARNEL_HOME", home.string());
        auto made = paths::createDirectories(paths::dataHome() / "Library");
        ASSERT_TRUE(made.isFailure());
        EXPECT_EQ(made.error(), expected);
        EXPECT_FALSE(paths::ensureDirectory(paths::dataHome()));
        // The container's path is returned even when the folder could not be made. The failure
        // shows up only in the write below, so callers have to check the result of the write.
        EXPECT_EQ(paths::appGroupContainer(), home / "group.com.halvenworks.quondel");
        EXPECT_FALSE(paths::programDirectory().empty());
        auto written = files::writeAtomically(paths::appGroupContainer() / "latest.plist", "{}");
        ASSERT_TRUE(written.isFailure());
        EXPECT_EQ(written.error(), expected);
        // Paths that cannot be resolved count as not contained, so a failed check never grants
        // access.
        EXPECT_FALSE(paths::isInside(home / "x", home / "y"));
    }
}

TEST(Files, TemporariesOfAKilledWriterGoAtTheNextWrite) {
    varnel_testing::TempDir dir;
    // A writer that has ended: its pid runs no process any more.
    pid_t ended = ::fork();
    ASSERT_GE(ended, 0);
    if (ended == 0) ::_exit(0);
    // Collecting the child matters: until then it stays a zombie and its pid remains in use.
    ASSERT_EQ(::waitpid(ended, nullptr, 0), ended);
    // Builds the name a writer gives its temporary: the file's name, .tmp-, the writer's pid and a
    // number, as in latest.plist.tmp-4711-12345. The pid is what tells an abandoned temporary from
    // one still being written.
    const auto temporary = [&](const std::string& name, pid_t pid) {
        auto path = dir.path() / (name + ".tmp-" + std::to_string(pid) + "-12345");
        EXPECT_TRUE(files::writeAtomically(path, "partial").isSuccess());
        return path;
    };
    const auto abandoned = temporary("latest.plist", ended);
    const auto live = temporary("latest.plist", ::getppid()); // a writer still running
    const auto otherFile = temporary("other.plist", ended);
    // What follows .tmp- is not a pid, so no ended writer can be named for this file and it must
    // stay.
    const auto lookalike = dir.path() / "latest.plist.tmp-notapid";
    ASSERT_TRUE(files::writeAtomically(lookalike, "x").isSuccess());

    ASSERT_TRUE(files::writeAtomically(dir.path() / "latest.plist", "{}").isSuccess());
    EXPECT_FALSE(fs::exists(abandoned));
    EXPECT_TRUE(fs::exists(live));
    EXPECT_TRUE(fs::exists(otherFile)); // only temporaries of the file written are looked at
    EXPECT_TRUE(fs::exists(lookalike));
    EXPECT_EQ(files::read(dir.path() / "latest.plist").value(), "{}");
}

TEST(Files, DataHomeFallsBackToXdgThenHome) {
    varnel_testing::ScopedEnv noHome("VARNEL_HOME", std::nullopt);
    {
        // With VARNEL_HOME unset the next choice is XDG_DATA_HOME, with varnel added below it.
        // VARNEL_HOME itself is used as it stands, without such a folder.
        varnel_testing::ScopedEnv xdg("XDG_DATA_HOME", "/srv/data");
        EXPECT_EQ(paths::dataHome(), fs::path("/srv/data/varnel"));
    }
    varnel_testing::ScopedEnv noXdg("XDG_DATA_HOME", std::nullopt);
    varnel_testing::ScopedEnv user("HOME", "/home/ann");
    EXPECT_EQ(paths::dataHome(), fs::path("/home/ann/.local/share/varnel"));
}

TEST(Files, AtomicWriteReplacesWholeFileWithPrivateMode) {
    varnel_testing::TempDir dir;
    auto file = dir.path() / "latest.plist";
    ASSERT_TRUE(files::writeAtomically(file, "first").isSuccess());
    // Writes over an existing file, so the content and mode checked below are those of the
    // replacement.
    ASSERT_TRUE(files::writeAtomically(file, "second, longer").isSuccess());
    auto read = files::read(file);
    ASSERT_TRUE(read.isSuccess());
    EXPECT_EQ(read.value(), "second, longer");
    EXPECT_EQ(modeOf(file), 0600u);
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(Files, ErrorsAreReportedNotSwallowed) {
    varnel_testing::TempDir dir;
    auto missing = files::read(dir.path() / "missing.json");
    ASSERT_TRUE(missing.isFailure());
    EXPECT_EQ(missing.error(), std::errc::no_such_file_or_directory);
    // The write does not create missing parent folders; callers make them first with
    // createDirectories.
    EXPECT_TRUE(files::writeAtomically(dir.path() / "no" / "such" / "folder.json", "x").isFailure());
}

TEST(Files, TheCheckedReadTakesOnlyRegularFilesWithinTheirCap) {
    varnel_testing::TempDir dir;
    const fs::path regular = dir.path() / "store.json";
    ASSERT_TRUE(files::writeAtomically(regular, "0123456789").isSuccess());
    const fs::path outside = dir.path() / "outside.json";
    ASSERT_TRUE(files::writeAtomically(outside, "secret").isSuccess());
    fs::create_symlink(outside, dir.path() / "linked.json");
    fs::create_symlink("/dev/zero", dir.path() / "zero.json");
    // Opening a pipe for reading normally blocks until a writer comes, and none ever does here. If
    // the check relied on a plain open, this test would hang rather than fail.
    ASSERT_EQ(::mkfifo((dir.path() / "fifo.json").c_str(), 0600), 0);
    fs::create_directory(dir.path() / "folder.json");

    using files::Refusal;
    struct Case {
        const char* name;
        fs::path file;
        files::ReadLimit limit;
        // Either the text to be read or the error to be returned; the loop below picks its checks
        // by which one is held.
        std::variant<std::string, std::error_code> expected;
    };
    // The cap is inclusive: ten bytes pass with a cap of 10 and fail with 9. The second field of
    // the limit allows links to be followed, but what a link leads to must still be a regular
    // file, so /dev/zero is refused either way, with a different error.
    const std::vector<Case> cases = {
        {"within the cap", regular, {10}, std::string("0123456789")},
        {"one byte over", regular, {9}, make_error_code(Refusal::tooLarge)},
        {"a link", dir.path() / "linked.json", {64}, make_error_code(Refusal::link)},
        {"a link, followed", dir.path() / "linked.json", {64, true}, std::string("secret")},
        {"a link to /dev/zero", dir.path() / "zero.json", {64}, make_error_code(Refusal::link)},
        {"/dev/zero, followed",
         dir.path() / "zero.json",
         {64, true},
         make_error_code(Refusal::notRegularFile)},
        {"a FIFO without a writer", dir.path() / "fifo.json", {64}, make_error_code(Refusal::notRegularFile)},
        {"a folder", dir.path() / "folder.json", {64}, make_error_code(Refusal::notRegularFile)},
        // Says it is empty, and then is not: the cap holds while reading.
        {"a file that grows", "/proc/self/status", {16, true}, make_error_code(Refusal::tooLarge)},
        {"missing",
         dir.path() / "missing.json",
         {64},
         std::make_error_code(std::errc::no_such_file_or_directory)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto read = files::readChecked(c.file, c.limit);
        if (const auto* text = std::get_if<std::string>(&c.expected)) {
            ASSERT_TRUE(read.isSuccess()) << read.error().message();
            EXPECT_EQ(read.value(), *text);
        } else {
            ASSERT_TRUE(read.isFailure());
            const auto& error = std::get<std::error_code>(c.expected);
            EXPECT_EQ(read.error(), error) << read.error().message();
            // Refusals are this library's own errors and are told apart from those of the system:
            // a missing file is an error but not a refusal.
            EXPECT_EQ(files::isRefusal(read.error()), files::isRefusal(error));
        }
    }
}

TEST(Files, ALockFileNeverReachesOutsideItsFolder) {
    varnel_testing::TempDir dir;
    const fs::path outside = dir.path() / "outside";
    // Read-only on purpose: if the mode were changed through the link, 0400 would become 0600 and
    // the last checks would show it.
    ASSERT_TRUE(files::writeAtomically(outside, "keep", fs::perms::owner_read).isSuccess());
    const fs::path missing = dir.path() / "made-outside";
    // The link leads to an existing file, to nothing and to a device. Following it would change
    // the first, create the second and open the third as if it were a lock.
    for (const auto& target : {outside, missing, fs::path("/dev/null")}) {
        SCOPED_TRACE(target.string());
        const fs::path lock = dir.path() / "shared" / ".lock";
        fs::create_directories(lock.parent_path());
        fs::create_symlink(target, lock);
        // Returns an open descriptor that the caller has to close, or a negative number with the
        // reason in errno.
        const int fd = files::openPrivate(lock);
        ASSERT_GE(fd, 0) << std::strerror(errno);
        ::close(fd);
        // The link went; a private file of our own took its place.
        EXPECT_FALSE(fs::is_symlink(lock));
        EXPECT_EQ(modeOf(lock), 0600u);
        // Clears the folder so that the next round can create its link under the same name.
        fs::remove_all(lock.parent_path());
    }
    EXPECT_EQ(files::read(outside).value(), "keep");
    EXPECT_EQ(modeOf(outside), 0400u);
    EXPECT_FALSE(fs::exists(missing));
}

TEST(Files, SafeComponentsAndContainment) {
    for (const char* good : {"USD", "chart_USD-EUR_30", "latest.plist"})
        EXPECT_TRUE(paths::isSafeComponent(good)) << good;
    // Among the refused names are the empty one, both dot names, and one that is fine except for a
    // newline at its end.
    for (const char* bad : {"", ".", "..", "../x", "a/b", "a b", "x\n"})
        EXPECT_FALSE(paths::isSafeComponent(bad)) << bad;
    EXPECT_TRUE(paths::isInside("/a/b/c", "/a/b"));
    // Resolves to /a/c, although as text it begins with /a/b. Comparing prefixes alone would
    // accept it. A folder does not count as inside itself either.
    EXPECT_FALSE(paths::isInside("/a/b/../c", "/a/b"));
    EXPECT_FALSE(paths::isInside("/a/b", "/a/b"));
}

TEST(Bundle, FindsResourcesByNameAndRefusesPaths) {
    varnel_testing::TempDir dir;
    ASSERT_TRUE(files::writeAtomically(dir.path() / "USD.json", "{}").isSuccess());
    auto bundle = Bundle::open(dir.path());
    ASSERT_TRUE(bundle);
    // Name and type are joined with a dot. A resource that is missing and a name that contains a
    // path both give an empty result, so the caller handles them alike.
    EXPECT_EQ(bundle->pathForResource("USD", "json"), dir.path() / "USD.json");
    EXPECT_FALSE(bundle->pathForResource("EUR", "json"));
    EXPECT_FALSE(bundle->pathForResource("../USD", "json"));
    EXPECT_FALSE(Bundle::open(dir.path() / "missing.bundle"));
}
