// Process start to the first rendered converter frame: `varnel --headless --screenshot` in a
// profile that already ran once (warm: settings, cached rates and the store exist, and "What's
// New" was closed, so the converter is what the first frame shows), the frame rendered at one
// pixel a point so that PNG encoding weighs little. Whole process: real time and the CPU time of
// the process (user and system, all its threads); medians over the repetitions.
// VARNEL_STARTUP_PROGRAM measures another build of the program (say, an earlier one) the same way.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

extern char** environ;

namespace {

struct Run {
    int status = -1;
    double cpuSeconds = 0;
    std::string output;
};

Run runProgram(const std::filesystem::path& home, std::vector<std::string> options) {
    std::string homeVar = "VARNEL_HOME=" + home.string();
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        if (entry.starts_with("VARNEL_HOME=") || entry.starts_with("DISPLAY=") ||
            entry.starts_with("WAYLAND_DISPLAY="))
            continue;
        env.push_back(entry);
    }
    env.push_back(homeVar);
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    const char* other = std::getenv("VARNEL_STARTUP_PROGRAM");
    std::vector<std::string> args{other && *other ? other : VARNEL_PROGRAM, "--headless"};
    args.insert(args.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    Run run;
    char buffer[4096];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0)
        run.output.append(buffer, static_cast<std::size_t>(n));
    close(pipeFds[0]);
    if (spawned != 0) return run;
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    return run;
}

// The warm profile, made once for every repetition; empty when the program could not make it.
const std::filesystem::path& warmProfile() {
    static const std::filesystem::path home = [] {
        char folder[] = "/tmp/varnel-startup-XXXXXX";
        if (!mkdtemp(folder)) return std::filesystem::path();
        std::filesystem::path made = folder;
        // The first start makes the settings, cached rates and store; closing "What's New" leaves
        // the converter as the screen every later start shows first.
        if (runProgram(made, {"--tap", "SkipButton", "--wait", "1"}).status != 0)
            return std::filesystem::path();
        auto check = runProgram(made, {"--dump"});
        if (check.status != 0 || check.output.find("What's New") != std::string::npos)
            return std::filesystem::path();
        std::atexit([] { std::filesystem::remove_all(warmProfile()); });
        return made;
    }();
    return home;
}

void BM_StartToFirstFrame(benchmark::State& state) {
    const auto& home = warmProfile();
    if (home.empty()) {
        state.SkipWithError("varnel did not make a warm profile");
        return;
    }
    const std::string shot = (home / "frame.png").string();
    double cpu = 0;
    for (auto _ : state) {
        auto run = runProgram(home, {"--scale", "1", "--screenshot", shot});
        if (run.status != 0) state.SkipWithError("varnel failed");
        cpu += run.cpuSeconds;
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1000, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StartToFirstFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
