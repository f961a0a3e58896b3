/*
 * Writes a bus configuration into the temporary folder, starts dbus-daemon with it and reads the
 * daemon's address from a pipe. Any failure on the way leaves the address empty. The destructor
 * ends the daemon and waits for it before dir_ removes the folder with the socket.
 */
#include "platform/testing/PrivateBus.hpp"

#include <csignal>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

PrivateBus::PrivateBus(const std::vector<std::filesystem::path>& serviceDirectories) {
    const auto config = dir_.path() / "bus.conf";
    std::string services;
    for (const auto& folder : serviceDirectories)
        services += "<servicedir>" + folder.string() + "</servicedir>";
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the daemon reads it.
    std::ofstream(config)
        << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig><type>session</type><listen>unix:path="
        << (dir_.path() / "bus").string() << "</listen>" << services
        << "<auth>EXTERNAL</auth><policy context=\"default\">"
           "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
           "<allow own=\"*\"/></policy></busconfig>\n";
    // The daemon prints its address on the pipe once it listens: no waiting by the clock.
    int out[2];
    if (::pipe(out) != 0) return;
    const std::string printAddress = "--print-address=" + std::to_string(out[1]);
    const std::string configFile = "--config-file=" + config.string();
    const char* argv[] = {"dbus-daemon",      "--nofork",           "--nopidfile",
                          configFile.c_str(), printAddress.c_str(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child keeps just the write end, whose number it gets in --print-address.
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const int rc = ::posix_spawnp(&pid_, "dbus-daemon", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (rc != 0) {
        // A failed spawn leaves the pid unspecified, so it is set back to the value the destructor
        // skips.
        pid_ = -1;
        ::close(out[0]);
        return;
    }
    char c;
    std::string line;
    // The write end is closed here, so a daemon that dies without printing ends the loop with an
    // empty line instead of blocking it.
    while (::read(out[0], &c, 1) == 1 && c != '\n')
        line += c;
    ::close(out[0]);
    address_ = line;
}

PrivateBus::~PrivateBus() {
    // Signalling pid -1 would reach every process the user may signal.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
}
