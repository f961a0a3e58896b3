/*
 * Runs a private PulseAudio daemon in a fresh temporary folder and drives it by process id. The
 * constructor writes a server script, spawns the starter, waits for it and reads the daemon's id
 * from the pid file. Each early return leaves pid_ at -1 with failure_ set, and the signalling
 * methods do nothing then. Clients in this process find the daemon through serverString() and the
 * cookie named in PULSE_COOKIE, a process-wide setting. Without VARNEL_HAVE_PULSE the two stream
 * helpers are stubs that never open.
 */
#include "platform/media/testing/PulseTestServer.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#ifdef VARNEL_HAVE_PULSE
#include <pulse/simple.h>
#endif

namespace fs = std::filesystem;

namespace media::testing {
namespace {

// Waits for a process that is not our child to end (the daemon detaches from its starter).
bool awaitExit(pid_t pid, int timeoutMs) {
#ifdef SYS_pidfd_open
    // waitpid() works for children only; a pidfd can be polled for any process and turns readable
    // when that process ends.
    int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    // ESRCH means the process is already gone, which counts as ended; other errors count as not
    // ended.
    if (fd < 0) return errno == ESRCH;
    pollfd p{fd, POLLIN, 0};
    int ready = ::poll(&p, 1, timeoutMs);
    ::close(fd);
    // A timeout gives 0 and an error -1; both are told as "not ended".
    return ready > 0;
#else
    (void)pid;
    (void)timeoutMs;
    // With no way to wait, stop() goes on to SIGKILL at once.
    return false;
#endif
}

} // namespace

PulseTestServer::PulseTestServer(const std::vector<std::string>& scriptLines) {
    // mkdtemp() replaces the six X's in place, so the pattern has to be a writable string.
    std::string pattern = (fs::temp_directory_path() / "varnel-pulse-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        failure_ = "no temporary folder";
        return;
    }
    folder_ = pattern;
    std::error_code ec;
    for (const char* sub : {"runtime", "state", "home"})
        fs::create_directories(folder_ / sub, ec);
    // A runtime folder has to be open to its owner alone, whatever the umask left on it.
    fs::permissions(folder_ / "runtime", fs::perms::owner_all, ec);

    // The clients of this test read this cookie instead of creating one in the user's home.
    const fs::path cookie = folder_ / "cookie";
    // 256 bytes is the length of a PulseAudio cookie. The unnamed stream closes at the end of the
    // statement, so the file is complete before it is used.
    std::ofstream(cookie, std::ios::binary) << std::string(256, '\x5a');
    // Copied before setenv(), which may invalidate the pointer getenv() gave.
    if (const char* c = std::getenv("PULSE_COOKIE")) previousCookie_ = c;
    ::setenv("PULSE_COOKIE", cookie.c_str(), 1);

    const fs::path script = folder_ / "server.pa";
    {
        // The inner block closes the stream, so the whole script is on disk before the daemon
        // reads it.
        std::ofstream out(script);
        out << "load-module module-native-protocol-unix auth-anonymous=1 socket="
            << (folder_ / "native").string() << "\n";
        // Without rewinds: a null sink that rewinds shows its monitor the silence it rendered
        // ahead instead of the start of a stream that arrives while it idles.
        out << "load-module module-null-sink sink_name=varnel_null norewinds=1\n";
        out << "set-default-sink varnel_null\n";
        for (const auto& line : scriptLines) // may choose another default
            out << line << "\n";
    }

    const std::string home = "HOME=" + (folder_ / "home").string();
    const std::string runtime = "XDG_RUNTIME_DIR=" + (folder_ / "runtime").string();
    const std::string runtimePath = "PULSE_RUNTIME_PATH=" + (folder_ / "runtime" / "pulse").string();
    const std::string statePath = "PULSE_STATE_PATH=" + (folder_ / "state").string();
    const std::string config = "XDG_CONFIG_HOME=" + (folder_ / "home" / ".config").string();
    const std::string cookieVar = "PULSE_COOKIE=" + cookie.string();
    const char* path = std::getenv("PATH");
    const std::string pathVar = std::string("PATH=") + (path ? path : "/usr/bin:/bin");
    // Only these: no D-Bus session, no display, nothing of the user's session.
    std::vector<std::string> env = {home, runtime, runtimePath, statePath, config, cookieVar, pathVar};
    const std::string scriptArg = "--file=" + script.string();
    // -n skips the default script, so only server.pa decides what is loaded. The idle time of -1
    // keeps the daemon up while no client is connected, and the pid file is what the constructor
    // reads below.
    std::vector<std::string> args = {"pulseaudio",
                                     "-n",
                                     "--daemonize=yes",
                                     "--use-pid-file=yes",
                                     "--system=no",
                                     "--exit-idle-time=-1",
                                     "--disallow-exit=yes",
                                     "--high-priority=no",
                                     "--realtime=no",
                                     "--log-target=file:" + (folder_ / "log").string(),
                                     scriptArg};
    // These point into the strings of args and env, so neither vector may change until the spawn
    // is done. Both arrays end with a null pointer.
    std::vector<char*> argv, envp;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    // The starter returns once the daemon has finished starting (or failed to).
    pid_t starter = -1;
    // Returns an error number, not -1, so anything but 0 is a failure.
    if (::posix_spawnp(&starter, "pulseaudio", nullptr, nullptr, argv.data(), envp.data()) != 0) {
        failure_ = "no pulseaudio program";
        return;
    }
    int status = 0;
    // A signal can interrupt the wait before the starter ends; it is then taken up again.
    while (::waitpid(starter, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        failure_ = "pulseaudio did not start (see " + (folder_ / "log").string() + ")";
        return;
    }
    // The starter's own id is of no use here, as the daemon is another process. The path is
    // PULSE_RUNTIME_PATH from above plus "pid".
    std::ifstream pidFile(folder_ / "runtime" / "pulse" / "pid");
    long pid = 0;
    if (!(pidFile >> pid) || pid <= 0) {
        failure_ = "pulseaudio wrote no pid file";
        return;
    }
    pid_ = static_cast<pid_t>(pid);
}

PulseTestServer::~PulseTestServer() {
    // The daemon must be gone before its folder is removed, or it could still write there.
    stop();
    if (previousCookie_)
        ::setenv("PULSE_COOKIE", previousCookie_->c_str(), 1);
    else
        ::unsetenv("PULSE_COOKIE");
    std::error_code ec;
    if (!folder_.empty()) fs::remove_all(folder_, ec);
}

void PulseTestServer::pause() {
    // The guard matters: kill() with -1 would signal every process this user may signal. A stopped
    // daemon keeps its sockets open, so clients wait instead of being disconnected.
    if (pid_ > 0) ::kill(pid_, SIGSTOP);
}

void PulseTestServer::resume() {
    if (pid_ > 0) ::kill(pid_, SIGCONT);
}

void PulseTestServer::stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::kill(pid_, SIGCONT); // a paused daemon ends too
    // Five seconds for an orderly end, then force.
    if (!awaitExit(pid_, 5000)) {
        ::kill(pid_, SIGKILL);
        awaitExit(pid_, 5000);
    }
    // Makes a second call do nothing and running() false.
    pid_ = -1;
}

std::string PulseTestServer::serverString() const {
    return "unix:" + (folder_ / "native").string();
}

#ifdef VARNEL_HAVE_PULSE

PulseTestServer::OtherClientStream::OtherClientStream(const std::string& server) {
    const pa_sample_spec spec{PA_SAMPLE_S16NE, 44100, 2};
    int error = 0;
    pa_simple* s = pa_simple_new(server.c_str(), "Another program", PA_STREAM_PLAYBACK, nullptr, "music",
                                 &spec, nullptr, nullptr, &error);
    if (!s) return;
    // 4410 frames of two channels are 8820 samples, or 17640 bytes.
    std::vector<std::int16_t> silence(std::size_t{4410} * 2, 0); // 100 ms
    pa_simple_write(s, silence.data(), silence.size() * sizeof(std::int16_t), &error);
    stream_ = s;
}

PulseTestServer::OtherClientStream::~OtherClientStream() {
    if (stream_) pa_simple_free(static_cast<pa_simple*>(stream_));
}

PulseTestServer::SinkMonitor::SinkMonitor(const std::string& server, const std::string& sinkName) {
    const pa_sample_spec spec{PA_SAMPLE_S16NE, 44100, 1};
    pa_buffer_attr attributes;
    attributes.maxlength = static_cast<std::uint32_t>(-1);
    // 441 × 2 bytes × 2 = 1764 bytes, 882 mono samples at 44100 Hz. The fields set to -1 leave the
    // choice to the server.
    attributes.fragsize = 441 * sizeof(std::int16_t) * 2; // 20 ms
    attributes.tlength = attributes.prebuf = attributes.minreq = static_cast<std::uint32_t>(-1);
    int error = 0;
    const std::string source = sinkName + ".monitor";
    stream_ = pa_simple_new(server.c_str(), "Sink monitor", PA_STREAM_RECORD, source.c_str(), "monitor",
                            &spec, nullptr, &attributes, &error);
}

PulseTestServer::SinkMonitor::~SinkMonitor() {
    if (stream_) pa_simple_free(static_cast<pa_simple*>(stream_));
}

bool PulseTestServer::SinkMonitor::hearsSoundWithin(double seconds, int threshold) {
    if (!stream_) return false;
    std::vector<std::int16_t> chunk(441); // 10 ms
    // Counts audio, not clock time: 0.5 s is 50 chunks of 10 ms. Each read blocks until its chunk
    // is full.
    const int chunks = static_cast<int>(seconds * 100);
    for (int i = 0; i < chunks; ++i) {
        int error = 0;
        if (pa_simple_read(static_cast<pa_simple*>(stream_), chunk.data(),
                           chunk.size() * sizeof(std::int16_t), &error) < 0)
            return false;
        // Widened to int first, so -32768 has an absolute value.
        for (std::int16_t s : chunk)
            if (std::abs(static_cast<int>(s)) > threshold) return true;
    }
    return false;
}

#else

// stream_ keeps its null default, so isOpen() is false.
PulseTestServer::OtherClientStream::OtherClientStream(const std::string&) {}
PulseTestServer::OtherClientStream::~OtherClientStream() = default;
PulseTestServer::SinkMonitor::SinkMonitor(const std::string&, const std::string&) {}
PulseTestServer::SinkMonitor::~SinkMonitor() = default;
bool PulseTestServer::SinkMonitor::hearsSoundWithin(double, int) {
    return false;
}

#endif

} // namespace media::testing
