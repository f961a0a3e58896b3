/*
 * Gives tests scoped changes of process-wide state, plus helpers for paths, exec arrays and memory
 * readings. The scoped types mostly save the old value in the constructor and put it back in the
 * destructor, so nested ones must end in reverse order. Environment, umask, console sink, fatal
 * handler, locale and clock belong to the whole process, so a change is seen by all its threads.
 */
#include "platform/testing/Testing.hpp"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <sys/stat.h>

#include "platform/foundation/Files.hpp"
#include "platform/foundation/RunLoop.hpp"

namespace varnel_testing {
namespace fs = std::filesystem;

TempDir::TempDir() {
    std::random_device rd;
    for (;;) {
        fs::path candidate = fs::temp_directory_path() / ("varnel-test-" + std::to_string(rd()));
        // False means the name already exists, so another number is tried; other failures throw
        // and end the loop.
        if (fs::create_directory(candidate)) {
            path_ = candidate;
            break;
        }
    }
}

std::string inBuildTree(const std::string& relative) {
    if (relative.empty()) return {};
    // Looked up once and kept for later calls; if the lookup throws, the next call tries again.
    static const fs::path root = [] {
        if (auto tree = foundation::paths::buildTree()) return *tree;
        throw std::runtime_error("the test program is not inside a build tree");
    }();
    // Resolves ".." by text alone: with root /w/build, "../src/a.txt" gives /w/src/a.txt, whether
    // or not the file exists.
    return (root / relative).lexically_normal().string();
}

TempDir::~TempDir() {
    // With an error code the removal reports failure without throwing, which a destructor must not
    // do.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

ScopedEnv::ScopedEnv(const std::string& name, std::optional<std::string> value) : name_(name) {
    // Copied into a string, because the pointer from getenv may not survive the setenv below.
    if (const char* old = std::getenv(name.c_str())) previous_ = old;
    if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
    else
        ::unsetenv(name.c_str());
}

ScopedEnv::~ScopedEnv() {
    if (previous_)
        ::setenv(name_.c_str(), previous_->c_str(), 1);
    else
        ::unsetenv(name_.c_str());
}

TempHome::TempHome() {
    if (const char* old = std::getenv("VARNEL_HOME")) previous_ = old;
    ::setenv("VARNEL_HOME", dir_.path().c_str(), 1);
}

// The variable goes back first; dir_ removes the folder after this body.
TempHome::~TempHome() {
    if (previous_)
        ::setenv("VARNEL_HOME", previous_->c_str(), 1);
    else
        ::unsetenv("VARNEL_HOME");
}

ConsoleCapture::ConsoleCapture() {
    // The sink holds a pointer to this object, so the destructor has to replace it before the
    // members go. The mutex covers lines printed from other threads.
    previous_ = foundation::console::setSink([this](std::string_view line) {
        std::lock_guard guard(mutex_);
        lines_.emplace_back(line);
    });
}

ConsoleCapture::~ConsoleCapture() {
    foundation::console::setSink(previous_);
}

std::vector<std::string> ConsoleCapture::lines() const {
    std::lock_guard guard(mutex_);
    return lines_;
}

bool ConsoleCapture::contains(const std::string& line) const {
    std::lock_guard guard(mutex_);
    return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

FatalCatcher::FatalCatcher() {
    // The exception unwinds out of the fatal call, so code after that call does not run.
    previous_ = foundation::setFatalHandler([](const std::string& message) { throw FatalStop(message); });
}

FatalCatcher::~FatalCatcher() {
    foundation::setFatalHandler(previous_);
}

PinnedLocale::PinnedLocale(const std::string& identifier) {
    foundation::Locale::setCurrent(foundation::Locale(identifier));
}
// Back to the locale every test program starts with.
PinnedLocale::~PinnedLocale() {
    foundation::Locale::setCurrent(foundation::Locale("en_US"));
}

// clock_ is declared before processClock_, so it is ready when the override takes it; the loop is
// then emptied with the virtual clock already in place.
VirtualTime::VirtualTime(foundation::Date start)
    : clock_(std::make_shared<foundation::VirtualClock>(start)), processClock_(clock_) {
    foundation::RunLoop::main().reset();
}

// The clock goes back after the loop is emptied (members end after this body).
VirtualTime::~VirtualTime() {
    foundation::RunLoop::main().reset();
}

void VirtualTime::advance(double seconds) {
    foundation::RunLoop::main().advance(seconds);
}

fs::path overlongPath(const fs::path& folder) {
    fs::path path = folder;
    // Each pass adds 201 bytes, a slash and 200 letters. With PATH_MAX 4096 and a 6-byte folder,
    // 20 passes give 4026 and the 21st gives 4227, which ends the loop. No single name passes the
    // usual limit of 255, so the total length is what fails.
    while (path.native().size() <= PATH_MAX)
        path /= std::string(200, 'x');
    return path / "home";
}

fs::path loopingPath(const fs::path& folder) {
    // A symbolic link may name a target that does not exist yet, so the first can be made before
    // the second.
    fs::create_symlink(folder / "there", folder / "here");
    fs::create_symlink(folder / "here", folder / "there");
    return folder / "here" / "home";
}

unsigned modeOf(const std::filesystem::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

// The pointers stay valid while the strings are neither changed nor moved, so the vector must
// outlive the exec call untouched.
std::vector<char*> execArray(std::vector<std::string>& strings) {
    std::vector<char*> array;
    array.reserve(strings.size() + 1);
    for (auto& s : strings)
        array.push_back(s.data());
    array.push_back(nullptr);
    return array;
}

// umask sets the new mask and returns the old one in a single call.
ScopedUmask::ScopedUmask(unsigned mask) : previous_(::umask(static_cast<mode_t>(mask))) {}

ScopedUmask::~ScopedUmask() {
    ::umask(static_cast<mode_t>(previous_));
}

namespace {

// A "Vm...:   123 kB" line of /proc/self/status, in bytes.
std::size_t statusBytes(const std::string& field) {
    // stoul skips the blanks and stops before " kB": "VmRSS:   123 kB" gives 123 * 1024 = 125952.
    // A field that is not found gives 0.
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(field + ":")) return std::stoul(line.substr(field.size() + 1)) * 1024;
    return 0;
}

} // namespace

PeakMemory::PeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5"; // the high-water mark starts again from here
    start_ = statusBytes("VmRSS");
}

std::size_t PeakMemory::growthBytes() const {
    const std::size_t peak = statusBytes("VmHWM");
    // Without the comparison a peak below the start would wrap round to a huge unsigned number.
    return peak > start_ ? peak - start_ : 0;
}

} // namespace varnel_testing
