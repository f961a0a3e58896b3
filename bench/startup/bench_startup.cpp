// Process start to the first rendered converter frame: `varnel --headless --screenshot` in a
// profile that already ran once (warm: settings, cached rates and the store exist), the frame
// rendered at one pixel a point so that PNG encoding weighs little. Real time, whole process.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

extern char** environ;

namespace {

int runProgram(const std::filesystem::path& home, const std::filesystem::path& shot) {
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
    std::string program = VARNEL_PROGRAM, shotPath = shot.string();
    std::vector<std::string> args{program, "--headless", "--scale", "1", "--screenshot", shotPath};
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BM_StartToFirstFrame(benchmark::State& state) {
    char folder[] = "/tmp/varnel-startup-XXXXXX";
    if (!mkdtemp(folder)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::filesystem::path home = folder, shot = home / "frame.png";
    // The first start makes the profile (settings, cached rates, store); the measured ones are warm.
    if (runProgram(home, shot) != 0) {
        state.SkipWithError("varnel did not run");
        return;
    }
    for (auto _ : state)
        if (runProgram(home, shot) != 0) state.SkipWithError("varnel failed");
    std::filesystem::remove_all(home);
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

} // namespace

BENCHMARK_MAIN();
