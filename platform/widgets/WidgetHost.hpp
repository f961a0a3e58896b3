#pragma once
// The widget host: for each of the user's widgets it asks the extension for a timeline, shows the
// current entry (a PNG in the cache folder, <cache>/<id>.png), moves to the next entry at its date,
// asks again at the timeline's reload time and whenever the app rewrites the reload stamp, and
// opens a widget's link in the app on a click.
//
// Threads: the host and its tiles belong to the main thread (its run loop). Extension requests
// run on worker threads, at most one at a time per widget id (a widget asked again meanwhile is
// asked once more when the running request ends); each reply comes back to the main run loop,
// where one for a widget removed or set up anew meanwhile is dropped with its pictures. The
// workers read only the client and the options, which do not change after construction. Going
// away, the host stops the running extensions and waits for its workers.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

#include "platform/foundation/Date.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/widgets/ProcessCancel.hpp"
#include "platform/widgets/ReloadStampWatch.hpp"
#include "platform/widgets/WidgetExtensionClient.hpp"
#include "platform/widgets/WidgetList.hpp"
#include "platform/widgets/WidgetProtocol.hpp"
#include "platform/widgets/WidgetRequestWorkers.hpp"

namespace widgets {

struct WidgetTile {
    HostedWidget widget;
    std::vector<WidgetEntryImage> entries;
    std::size_t current = 0;
    std::optional<std::string> error; // why the last timeline failed
    std::filesystem::path image;      // the shown picture; empty when there is none
    std::optional<std::string> url;   // the shown entry's link
    std::optional<foundation::Date> nextReload;
    int timelines = 0;        // timelines asked for so far
    int renders = 0;          // pictures shown so far
    bool asking = false;      // a timeline is being asked for
    std::uint64_t serial = 0; // this setting of the widget; a reply for another is stale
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
        // The reload stamp is watched with inotify; polled only where that cannot be set up.
        bool watchStampWithInotify = true;
        double stampPollInterval = 5;
        // Extension requests that may run at once (for different widgets).
        std::size_t workers = 4;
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
    // A widget that stays as it was keeps showing its picture until the new timeline comes.
    void setWidgets(const std::vector<HostedWidget>& widgets);
    void reloadAll();
    void reload(const std::string& id);
    // Watches the reload stamp from now on (changes before this call do not count).
    void watchReloadStamp();
    bool watchesStampWithInotify() const { return stampWatch_ && stampWatch_->watchesWithInotify(); }
    // True while an extension request of the host runs or waits.
    bool busy() const { return !asking_.empty() || requests_ > 0; }

    // Runs `work` (a request to an extension through `client()`) on a worker and hands its result
    // to `done` on the main run loop, unless the host is gone by then.
    template <class T>
    void request(std::function<T(const WidgetExtensionClient&)> work, std::function<void(T)> done) {
        ++requests_;
        std::weak_ptr<bool> alive = alive_;
        workers_->submit([this, alive, work = std::move(work), done = std::move(done)]() mutable {
            auto result = std::make_shared<T>(work(client_));
            foundation::RunLoop::main().post([this, alive, result, done = std::move(done)] {
                if (alive.expired()) return;
                --requests_;
                if (done) done(std::move(*result));
            });
        });
    }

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
    // Spawns `varnel --open-url URL` (or `varnel`), found as ProgramLocations says; false
    // when it could not start or ended with a failure.
    static bool openInApp(const std::optional<std::string>& url, std::vector<pid_t>* stillRunning = nullptr);

  private:
    struct Asking {
        std::uint64_t serial;
        bool again = false; // asked once more while it ran
    };
    WidgetTile* find(const std::string& id);
    void runTimeline(WidgetTile& tile);
    void timelineAnswered(const std::string& id, std::uint64_t serial, const std::filesystem::path& outputDir,
                          WidgetReply<WidgetTimelineReply> reply);
    void apply(WidgetTile& tile, const std::filesystem::path& outputDir,
               WidgetReply<WidgetTimelineReply> reply);
    void show(WidgetTile& tile);
    void scheduleReload(WidgetTile& tile, foundation::Date when);
    void scheduleNextEntry(WidgetTile& tile);
    void cancelTimers(const std::string& id);
    void changed();

    std::shared_ptr<ProcessCancel> cancel_ = std::make_shared<ProcessCancel>();
    WidgetExtensionClient client_;
    const Options options_;
    std::vector<WidgetTile> tiles_;
    std::uint64_t serial_ = 0;
    std::map<std::string, Asking> asking_; // by widget id
    int requests_ = 0;                     // other requests running or waiting
    std::map<std::string, foundation::TimerId> reloadTimers_;
    std::map<std::string, foundation::TimerId> entryTimers_;
    std::unique_ptr<ReloadStampWatch> stampWatch_;
    std::vector<pid_t> launched_;
    // Replies posted to the run loop hold this weakly: one that comes after the host is dropped.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::unique_ptr<WidgetRequestWorkers> workers_;
};

} // namespace widgets
