#pragma once
// The user's widgets as the host keeps them: a JSON list of id, kind, family and configuration in
// one file. A file that cannot be read as such a list is reported and never overwritten, so a
// hand-edited list with a typo loses nothing.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Result.hpp"

namespace widgets {

struct HostedWidget {
    std::string id; // one safe path component: it names the widget's pictures
    std::string kind;
    std::string family;                       // e.g. "systemSmall"
    std::optional<std::string> configuration; // intent archive text; none: the kind's fresh intent
    bool operator==(const HostedWidget&) const = default;
};

class WidgetList {
  public:
    explicit WidgetList(std::filesystem::path file);

    // Reads the file. A missing file is an empty list; a malformed one is a failure with the reason,
    // and the list then refuses to save.
    foundation::Result<foundation::Unit, std::string> load();
    // Writes the list atomically (mode 0600).
    foundation::Result<foundation::Unit, std::string> save() const;

    const std::vector<HostedWidget>& widgets() const { return widgets_; }
    const HostedWidget* find(const std::string& id) const;
    // Adds a widget under the smallest free number ("1", "2", ...); answers it.
    const HostedWidget& add(std::string kind, std::string family, std::optional<std::string> configuration);
    bool remove(const std::string& id);
    bool setConfiguration(const std::string& id, std::string configuration);
    const std::filesystem::path& file() const { return file_; }

  private:
    std::filesystem::path file_;
    std::vector<HostedWidget> widgets_;
    bool malformed_ = false;
};

} // namespace widgets
