// The action program as another program starts it: a text named on its command line or piped in.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/Utf8.hpp"
#include "platform/testing/Testing.hpp"

extern char** environ;

namespace {

// Far below what reading /dev/zero without end takes; a sanitizer's own bookkeeping comes on top.
#if defined(__SANITIZE_ADDRESS__)
constexpr long kPeakKilobytes = 400 * 1024;
#else
constexpr long kPeakKilobytes = 100 * 1024;
#endif

struct ActionRun {
    int status = -1; // the exit code; -1 when a signal ended it
    std::string output;
    long peakKilobytes = 0;
};

// Runs varnel-action (or a copy, `program`) headless with `arguments` and `input` as its standard input, its
// memory capped at 1 GiB where no sanitizer reserves more (so a read without bound ends it at once).
ActionRun runAction(const std::vector<std::string>& arguments, const char* input,
                    const std::filesystem::path& home, const std::string& program = VARNEL_ACTION_PROGRAM) {
    std::vector<std::string> args{program};
    args.insert(args.end(), arguments.begin(), arguments.end());
    args.insert(args.end(), {"--headless", "--dump"});
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (!std::string_view(*e).starts_with("VARNEL_HOME=") &&
            !std::string_view(*e).starts_with("ASAN_OPTIONS="))
            env.emplace_back(*e);
    env.push_back("VARNEL_HOME=" + home.string());
    // A sanitizer build of the program: fontconfig's process-long allocations are no finding here.
    env.push_back("ASAN_OPTIONS=detect_leaks=0");
    auto argv = varnel_testing::execArray(args);
    auto envp = varnel_testing::execArray(env);

    ActionRun run;
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return run;
    const int in = ::open(input, O_RDONLY | O_CLOEXEC);
    const pid_t pid = ::fork();
    if (pid == 0) {
#if !defined(__SANITIZE_ADDRESS__)
        const rlimit cap{1L << 30, 1L << 30};
        ::setrlimit(RLIMIT_AS, &cap);
#endif
        ::dup2(in, STDIN_FILENO);
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(out[1], STDERR_FILENO);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(in);
    ::close(out[1]);
    char buffer[65536];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        run.output.append(buffer, static_cast<std::size_t>(n));
    ::close(out[0]);
    int status = 0;
    rusage usage{};
    if (pid > 0 && ::wait4(pid, &status, 0, &usage) == pid) {
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.peakKilobytes = usage.ru_maxrss;
    }
    return run;
}

} // namespace

// /dev/zero, named or linked or piped in, is a text without end: the program reads its first
// megabyte, says so, and shows the screen as for any text.
TEST(ActionProgram, ATextWithoutEndIsReadToItsFirstMegabyte) {
    varnel_testing::TempDir home, dir;
    const auto notes = dir.path() / "notes.txt";
    std::filesystem::create_symlink("/dev/zero", notes);
    const auto prices = dir.path() / "prices.txt";
    { std::ofstream(prices) << "Total 12,50 EUR and 3 USD"; }
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        const char* input;
        std::vector<std::string> shown;
    };
    const std::vector<Case> cases = {
        {"a file", {prices.string()}, "/dev/null", {"Total 12,50 EUR and 3 USD", "€12.5", "$3"}},
        {"/dev/zero", {"/dev/zero"}, "/dev/null", {"Only the first megabyte of the text is read."}},
        {"a link to it", {notes.string()}, "/dev/null", {"Only the first megabyte of the text is read."}},
        {"piped in", {}, "/dev/zero", {"Only the first megabyte of the text is read."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto run = runAction(c.arguments, c.input, home.path());
        // The output for a failure's message, without the zeros of the text.
        std::string shown = run.output;
        std::erase(shown, '\0');
        EXPECT_EQ(run.status, 0) << shown;
        for (const auto& text : c.shown)
            EXPECT_NE(run.output.find(text), std::string::npos) << text << "\n" << shown;
        EXPECT_LT(run.peakKilobytes, kPeakKilobytes);
    }
}

// Bytes that are no UTF-8, and NUL, from any way in are shown as replacement characters: the
// detector and the text layout only ever read well-formed text.
TEST(ActionProgram, TextThatIsNoUtf8IsShownWithReplacementCharacters) {
    varnel_testing::TempDir home, dir;
    const auto file = dir.path() / "prices.txt";
    {
        const char bytes[] = "\xff 12 USD\0 and 3 EUR";
        std::ofstream(file, std::ios::binary) << std::string(bytes, sizeof bytes - 1);
    }
    for (const auto& [arguments, input] : std::vector<std::pair<std::vector<std::string>, const char*>>{
             {{"--text", "\xff 12 USD"}, "/dev/null"}, {{file.string()}, "/dev/null"}, {{}, file.c_str()}}) {
        SCOPED_TRACE(arguments.empty() ? "piped in" : arguments[0]);
        const auto run = runAction(arguments, input, home.path());
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find("\xEF\xBF\xBD 12 USD"), std::string::npos) << run.output;
        EXPECT_TRUE(foundation::isValidUtf8(run.output)) << run.output;
        EXPECT_EQ(run.output.find('\0'), std::string::npos);
        EXPECT_EQ(run.output.find("Pango-WARNING"), std::string::npos) << run.output;
    }
}

// An installed program takes its resources from its own prefix (<prefix>/bin/varnel-action reads
// <prefix>/share/varnel) only when no one else can change that folder: a copy in a folder anyone
// may write (as /tmp is) never reads a share/varnel another user made beside it.
TEST(ActionProgram, ResourcesComeOnlyFromTheInstallsOwnPrefix) {
    namespace fs = std::filesystem;
    varnel_testing::TempDir home, prefix;
    const fs::path program = prefix.path() / "bin" / "varnel-action";
    fs::create_directories(program.parent_path());
    fs::copy_file(VARNEL_ACTION_PROGRAM, program);
    const fs::path share = prefix.path() / "share" / "varnel";
    fs::create_directories(share / "Strings.bundle");
    const fs::path staged = foundation::Bundle::codeResourcePath().value();
    for (const auto& bundle : fs::directory_iterator(staged))
        if (bundle.path().filename() != "Strings.bundle")
            fs::create_directory_symlink(bundle.path(), share / bundle.path().filename());
    {
        std::ifstream english(staged / "Strings.bundle" / "en.strings");
        std::ofstream planted(share / "Strings.bundle" / "en.strings");
        for (std::string line; std::getline(english, line);)
            planted << (line == R"("Region" = "Region";)" ? R"("Region" = "Region of the prefix";)" : line)
                    << "\n";
    }

    ::chmod(prefix.path().c_str(), 0700);
    const auto own = runAction({"--text", "12 USD"}, "/dev/null", home.path(), program.string());
    EXPECT_EQ(own.status, 0) << own.output;
    EXPECT_NE(own.output.find("Region of the prefix"), std::string::npos) << own.output;

    ::chmod(prefix.path().c_str(), 0777);
    const auto open = runAction({"--text", "12 USD"}, "/dev/null", home.path(), program.string());
    EXPECT_EQ(open.output.find("Region of the prefix"), std::string::npos) << open.output;
    EXPECT_NE(open.output.find("unable to find bundle named KTForex_KTForex"), std::string::npos)
        << open.output;
    ::chmod(prefix.path().c_str(), 0700);
}
