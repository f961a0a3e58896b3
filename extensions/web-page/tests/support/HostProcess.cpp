/*
 * Runs the host program as a child and exchanges length-prefixed messages with it over two pipes.
 * ask() is one send and one blocking receive(). finish() closes the host's input and waits for it
 * to exit, so it comes last and is called once; the destructor does it if the caller has not.
 */
#include "extensions/web-page/tests/support/HostProcess.hpp"
#include "platform/testing/Testing.hpp"

#include <csignal>
#include <cstdlib>
#include <stdexcept>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

HostProcess::HostProcess(std::vector<std::string> arguments, std::optional<long> addressSpaceLimit) {
    int in[2];
    int out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) throw std::runtime_error("pipe");
    std::vector<char*> argv;
    std::string program = VARNEL_WEB_HOST;
    argv.push_back(program.data());
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork");
    // The child closes its spare copies of the pipe ends: while it held the write end of its own
    // input, it would never see that input close.
    if (pid_ == 0) {
        ::dup2(in[0], STDIN_FILENO);
        ::dup2(out[1], STDOUT_FILENO);
        ::close(in[0]);
        ::close(in[1]);
        ::close(out[0]);
        ::close(out[1]);
        if (addressSpaceLimit) {
            const rlimit limit{static_cast<rlim_t>(*addressSpaceLimit),
                               static_cast<rlim_t>(*addressSpaceLimit)};
            ::setrlimit(RLIMIT_AS, &limit);
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    toHost_ = in[1];
    fromHost_ = out[0];
    // A write to a host that has ended now returns an error, on which sendFrame() stops, instead
    // of killing the test. The setting holds for the whole process.
    std::signal(SIGPIPE, SIG_IGN);
}

HostProcess::~HostProcess() {
    if (pid_ > 0) finish();
    if (fromHost_ >= 0) ::close(fromHost_);
}

// `declaredLength` goes out in the machine's byte order and need not match `bytes`: declaring 10
// with 2 bytes leaves the host short by 8.
void HostProcess::sendFrame(std::uint32_t declaredLength, std::string_view bytes) {
    std::string frame(reinterpret_cast<const char*>(&declaredLength), 4);
    frame.append(bytes);
    std::size_t done = 0;
    while (done < frame.size()) {
        const ssize_t n = ::write(toHost_, frame.data() + done, frame.size() - done);
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

std::optional<std::string> HostProcess::receive() {
    const auto readExactly = [&](char* into, std::size_t size) {
        std::size_t done = 0;
        while (done < size) {
            const ssize_t n = ::read(fromHost_, into + done, size - done);
            if (n <= 0) return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    };
    std::uint32_t length = 0;
    if (!readExactly(reinterpret_cast<char*>(&length), 4)) return std::nullopt;
    std::string text(length, '\0');
    if (!readExactly(text.data(), length)) return std::nullopt;
    return text;
}

std::string HostProcess::ask(std::string_view json) {
    send(json);
    return receive().value_or("<no reply>");
}

int HostProcess::finish() {
    if (toHost_ >= 0) ::close(toHost_);
    toHost_ = -1;
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    // A host killed by signal 9 gives 137; one that could not be executed gives 127.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
