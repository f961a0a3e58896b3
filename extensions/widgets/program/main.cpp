// The widgets extension as a program: the widget host runs it once per request with an argument
// vector and reads one JSON object from standard output.
//   varnel-widgets list
//   varnel-widgets placeholder|snapshot|timeline --kind KIND --family FAMILY --output-dir DIR
//       [--configuration ARCHIVE] [--appearance light|dark] [--rendering-mode MODE] [--device DEVICE]
//   varnel-widgets recommendations --kind KIND
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "extensions/widgets/WidgetsExtension.hpp"
#include "platform/foundation/Console.hpp"
#include "platform/foundation/Environment.hpp"
#include "platform/foundation/URLSession.hpp"

int main(int argc, char** argv) {
    foundation::prepareEnvironment();
    // Standard output carries the one reply; what the system prints goes to standard error.
    foundation::console::setSink([](std::string_view line) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    });
    std::vector<std::string> arguments(argv + 1, argv + argc);
    const auto reply = WidgetsExtension().run(arguments);
    std::fputs(reply.text.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fclose(stdout); // the host has its answer
    // A rate service made for the timeline may still be writing a download to the shared cache.
    foundation::URLSession::shared()->waitUntilIdle(20);
    // Worker threads of the shared services live as long as the process: no static destructors.
    std::_Exit(reply.exitCode);
}
