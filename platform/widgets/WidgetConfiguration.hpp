#pragma once
// Editing a widget's configuration as the system's configuration sheet would, by the parameters
// the intent's definition describes (the configuration extension answers it): setting one in an
// archive text, and reading what one holds. The host never decodes the intent classes (the
// extensions do); it edits the archive's JSON form.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Result.hpp"
#include "platform/widgets/WidgetProtocol.hpp"

namespace widgets {

class WidgetConfiguration {
  public:
    // The parameter named; none when the definition has no such one.
    static const WidgetParameter* parameter(const std::vector<WidgetParameter>& definition,
                                            const std::string& name);

    // The archive with the parameter set to an archived object (an option item) or to one of its
    // cases. Without an archive a fresh one of the class is made. A malformed archive or value, or
    // a value the parameter does not take, is a failure.
    static foundation::Result<std::string, std::string>
    settingObject(const std::optional<std::string>& archive, const std::string& intentClass,
                  const WidgetParameter& parameter, const std::string& object);
    static foundation::Result<std::string, std::string>
    settingInteger(const std::optional<std::string>& archive, const std::string& intentClass,
                   const WidgetParameter& parameter, int value);

    // What a parameter shows: an object's display string, an enumeration's case name (the
    // default's while it holds none), or none.
    static std::optional<std::string> valueText(const std::optional<std::string>& archive,
                                                const WidgetParameter& parameter);
    // The integer a parameter holds, if it holds one.
    static std::optional<int> integerValue(const std::optional<std::string>& archive,
                                           const std::string& name);
    // Every parameter the archive holds, by name: an object's display string or the integer. For
    // lists made without the definition.
    static std::vector<std::pair<std::string, std::string>>
    rawValues(const std::optional<std::string>& archive);
    // An option item's display string, identifier and subtitle (empty when it has none).
    static std::string displayString(const std::string& object);
    static std::string identifier(const std::string& object);
    static std::string subtitle(const std::string& object);
};

} // namespace widgets
