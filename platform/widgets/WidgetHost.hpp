#pragma once
// The widget host: for each of the user's widgets it asks the extension for a timeline, shows the
// current entry (a PNG in the cache folder, <cache>/<id>.png), moves to the next entry at its date,
// asks again at the timeline's reload time and whenever the app rewrites the reload stamp, and
// opens a widget's link in the app on a click. Runs on the main run loop; main thread only.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

#include "platform/foundation/Date.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/widgets/WidgetExtensionClient.hpp"
#include "platform/widgets/WidgetList.hpp"
#include "platform/widgets/WidgetProtocol.hpp"

namespace widgets {

struct WidgetTile {
    HostedWidget widget;
    std::vector<WidgetEntryImage> entries;
    std::size_t current = 0;
    std::optional<std::string> error; // why the last timeline failed
    std::filesystem::path image;      // the shown picture; empty when there is none
    std::optional<std::string> url;   // the shown entry's link
    std::optional<foundation::Date> nextReload;
    int timelines = 0; // timelines asked for so far
    int renders = 0;   // pictures shown so far
};

class WidgetHost {
  public:
    // The least time until a timeline is asked for again, whatever its policy says: an entry
    // dated at an old download must not reload in a loop.
    static constexpr double kMinimumReloadInterval = 300;

    struct Options {
        std::filesystem::path cacheDirectory;
        WidgetAppearance appearance;
        std::filesystem::path stampFile;
        double stampPollInterval = 1;
        // Opens a link in the app (none: the app plainly); by default `varnel --open-url URL`.
        std::function<bool(const std::optional<std::string>&)> openURL;
    };
    // Options with the standard locations and the app as the link opener.
    static Options defaultOptions();

    WidgetHost(WidgetExtensionClient client, Options options);
    ~WidgetHost();
    WidgetHost(const WidgetHost&) = delete;
    WidgetHost& operator=(const WidgetHost&) = delete;

    // Replaces the widgets shown and asks every timeline; pictures of widgets no longer there go.
    void setWidgets(const std::vector<HostedWidget>& widgets);
    void reloadAll();
    void reload(const std::string& id);
    // Watches the reload stamp from now on (changes before this call do not count).
    void watchReloadStamp();

    const std::vector<WidgetTile>& tiles() const { return tiles_; }
    const WidgetTile* tile(const std::string& id) const;
    // Opens the widget's shown link in the app; false when there is no such widget or it failed.
    bool click(const std::string& id);
    // Called after any tile changed.
    std::function<void()> onChange;

    const WidgetExtensionClient& client() const { return client_; }
    const Options& options() const { return options_; }

    static foundation::Date nextReloadDate(const std::optional<WidgetReloadPolicy>& policy,
                                           const std::vector<WidgetEntryImage>& entries,
                                           foundation::Date now);
    // The entry to show at `now`: the last one dated at or before it, else the first.
    static std::size_t currentEntry(const std::vector<WidgetEntryImage>& entries, foundation::Date now);
    // Spawns `varnel --open-url URL` (or `varnel`), the program beside this one or on PATH; false
    // when it could not start or ended with a failure.
    static bool openInApp(const std::optional<std::string>& url, std::vector<pid_t>* stillRunning = nullptr);

  private:
    WidgetTile* find(const std::string& id);
    void runTimeline(WidgetTile& tile);
    void show(WidgetTile& tile);
    void scheduleReload(WidgetTile& tile, foundation::Date when);
    void scheduleNextEntry(WidgetTile& tile);
    void cancelTimers(const std::string& id);
    void pollStamp();
    std::string stampSignature() const;
    void changed();

    WidgetExtensionClient client_;
    Options options_;
    std::vector<WidgetTile> tiles_;
    std::map<std::string, foundation::TimerId> reloadTimers_;
    std::map<std::string, foundation::TimerId> entryTimers_;
    foundation::TimerId stampTimer_ = 0;
    std::string stampSeen_;
    std::vector<pid_t> launched_;
};

} // namespace widgets
