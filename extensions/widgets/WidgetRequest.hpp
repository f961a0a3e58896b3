#pragma once
// A request of the widget host to the widgets program, read from its argument vector:
//   list
//   placeholder|snapshot|timeline --kind KIND --family FAMILY --output-dir DIR [--configuration ARCHIVE]
//       [--appearance light|dark] [--rendering-mode fullColor|accented|vibrant] [--device
//       smallPhone|largePad]
//   recommendations --kind KIND
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/declarative/WidgetRenderer.hpp"
#include "platform/foundation/Result.hpp"

struct WidgetRequest {
    enum class Command { list, placeholder, snapshot, timeline, recommendations };
    Command command = Command::list;
    std::string kind;
    declarative::WidgetEnvironment environment;
    std::filesystem::path outputDirectory;
    std::optional<std::string> configuration;

    // The request, or the text of what is wrong with the arguments (those after the program name).
    static foundation::Result<WidgetRequest, std::string> parse(const std::vector<std::string>& arguments);
    static std::optional<declarative::WidgetFamily> familyNamed(std::string_view name);
};
