#pragma once
// Editing a widget's configuration as the system's configuration sheet would: the parameters each
// configuration intent offers, and setting one in an archive text. The host never decodes the
// intent classes (the extensions do); it edits the archive's JSON form.
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Result.hpp"

namespace widgets {

struct WidgetParameter {
    enum class Kind { object, integer };
    std::string name;
    std::string label;
    Kind kind = Kind::object;
    bool searchable = false;      // options answer a search text
    int minimum = 0, maximum = 0; // integers
};

class WidgetConfiguration {
  public:
    // The parameters of a configuration intent class; none for a class the host does not know.
    static std::vector<WidgetParameter> parameters(const std::string& intentClass);
    static std::optional<WidgetParameter> parameter(const std::string& intentClass, const std::string& name);

    // The archive with `name` set to an archived object (an option item) or an integer. Without an
    // archive a fresh one of the class is made. A malformed archive or value is a failure.
    static foundation::Result<std::string, std::string>
    settingObject(const std::optional<std::string>& archive, const std::string& intentClass,
                  const std::string& name, const std::string& object);
    static foundation::Result<std::string, std::string>
    settingInteger(const std::optional<std::string>& archive, const std::string& intentClass,
                   const std::string& name, int value);

    // What a parameter holds, for lists: an object's display string, an integer, or none.
    static std::optional<std::string> valueText(const std::optional<std::string>& archive,
                                                const std::string& name);
    // An option item's display string and identifier.
    static std::string displayString(const std::string& object);
    static std::string identifier(const std::string& object);
};

} // namespace widgets
