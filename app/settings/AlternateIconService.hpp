#pragma once
// The app's alternate icon: the chosen name is kept in the standard store, and the user's desktop
// entry for the app (when there is one) gets an Icon= line pointing at that icon, drawn into the
// app's own icon folder. Only the alternate names of appIconNames are accepted; choosing none goes
// back to the primary icon. Main thread only; completions arrive on a later turn of the main loop.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Shared.hpp"

class AlternateIconService {
  public:
    struct Locations {
        // The desktop entry to keep in step; left alone when missing.
        std::filesystem::path desktopEntry;
        // Where the icon files are written.
        std::filesystem::path iconFolder;
    };
    // None on success, else why the icon was not changed.
    using Completion = std::function<void(std::optional<std::string> error)>;

    static AlternateIconService& shared() { return foundation::Shared<AlternateIconService>::ref(); }
    // $XDG_DATA_HOME/applications/varnel.desktop (else ~/.local/share/...), icons in the data home.
    static std::shared_ptr<AlternateIconService> makeShared();
    explicit AlternateIconService(Locations locations);

    // The alternate icon in use; none for the primary icon, also when the stored name is not an
    // alternate icon (one kept from an older set).
    std::optional<std::string> alternateIconName() const;
    void setAlternateIconName(const std::optional<std::string>& name, Completion completion = {});

    // The text of a desktop entry with its Icon= line pointing at `icon`.
    static std::string withIcon(const std::string& entry, const std::string& icon);

  private:
    std::optional<std::string> apply(const std::string& drawing);
    Locations locations_;
};
