#pragma once
// Where the widget host keeps the user's widgets and the pictures it shows. Both move under
// $VARNEL_HOME when it is set (tests), as every other location does.
#include <filesystem>

namespace widgets {

class WidgetLocations {
  public:
    // $VARNEL_HOME/config/widgets.json, else $XDG_CONFIG_HOME/varnel/widgets.json, else
    // ~/.config/varnel/widgets.json.
    static std::filesystem::path listFile();
    // $VARNEL_HOME/cache/widgets, else $XDG_CACHE_HOME/varnel/widgets, else ~/.cache/varnel/widgets.
    static std::filesystem::path cacheDirectory();
};

} // namespace widgets
