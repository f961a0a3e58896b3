// The widget configuration extension as a program: the widget host runs it once per request with
// an argument vector and reads one JSON object from standard output.
//   varnel-widget-config options --intent CLASS --parameter NAME [--search TEXT] [--configuration ARCHIVE]
//   varnel-widget-config default --intent CLASS --parameter NAME [--configuration ARCHIVE]
//   varnel-widget-config definition --intent CLASS
//   varnel-widget-config focus-filter show | currencies [--search TEXT] | set [--PARAMETER VALUE]... | clear
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "extensions/widget-configuration/WidgetConfiguration.hpp"
#include "platform/foundation/Console.hpp"
#include "platform/foundation/Environment.hpp"

int main(int argc, char** argv) {
    foundation::prepareEnvironment();
    // Standard output carries the one reply; what the system prints goes to standard error.
    foundation::console::setSink([](std::string_view line) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    });
    std::vector<std::string> arguments(argv + 1, argv + argc);
    const auto reply = WidgetConfiguration().run(arguments);
    std::fputs(reply.text.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    // Worker threads of the shared services live as long as the process: no static destructors.
    std::_Exit(reply.exitCode);
}
