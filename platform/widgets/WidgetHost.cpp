/*
 * Keeps a tile for each widget and its picture up to date. A worker asks the extension for a
 * timeline and posts the reply to the main run loop, where the entries are stored and the one due
 * now is copied into the cache. Two timers per widget carry on from there: one shows the next
 * entry at its date, the other asks for a new timeline. A new set of widgets, a reload call and a
 * changed stamp ask as well. Serial numbers mark replies that belong to a tile's former setting.
 */
#include "platform/widgets/WidgetHost.hpp"

#include <algorithm>
#include <set>

#include "platform/foundation/Console.hpp"
#include "platform/foundation/Files.hpp"
#include "platform/foundation/ProgramLocations.hpp"
#include "platform/widgets/ProcessRunner.hpp"
#include "platform/widgets/WidgetCenter.hpp"
#include "platform/widgets/WidgetLocations.hpp"

namespace widgets {

using foundation::Date;
using foundation::RunLoop;

WidgetHost::Options WidgetHost::defaultOptions() {
    Options o;
    o.cacheDirectory = WidgetLocations::cacheDirectory();
    o.stampFile = WidgetCenter::stampFile();
    return o;
}

WidgetHost::WidgetHost(WidgetExtensionClient client, Options options)
    : client_(std::move(client)), options_(std::move(options)),
      workers_(std::make_unique<WidgetRequestWorkers>(options_.workers)) {
    // The client shares the host's token from before the first request, so one cancel in the
    // destructor reaches every request.
    client_.setCancel(cancel_);
}

WidgetHost::~WidgetHost() {
    // Running extensions are stopped, not waited out; their replies find the host gone.
    cancel_->cancel();
    workers_.reset();
    // Replies waiting on the run loop hold this weakly; once it is reset they find it expired and
    // touch no member.
    alive_.reset();
    // The timers capture the host by plain pointer, so one left running would call into a
    // destroyed object.
    for (const auto& tile : tiles_)
        cancelTimers(tile.widget.id);
    stampWatch_.reset();
    ProcessRunner::reap(launched_);
}

// Takes the policy's date, else the last entry's date, else the earliest allowed moment, and never
// goes below that earliest moment. With no policy, entries at 100 and 400 and an earliest of 300
// give 400; an earliest of 500 gives 500. The "never" policy has no branch here, as apply() deals
// with it before calling.
Date WidgetHost::nextReloadDate(const std::optional<WidgetReloadPolicy>& policy,
                                const std::vector<WidgetEntryImage>& entries, Date now) {
    const Date earliest = now.addingTimeInterval(kMinimumReloadInterval);
    Date wanted = earliest;
    if (policy && policy->kind == WidgetReloadPolicy::Kind::after) {
        wanted = Date::fromUnix(policy->date);
    } else if (!entries.empty()) {
        // At the end: once the last entry's date has come.
        double last = entries.front().date;
        for (const auto& e : entries)
            last = std::max(last, e.date);
        wanted = Date::fromUnix(last);
    }
    return wanted.timeIntervalSinceReferenceDate < earliest.timeIntervalSinceReferenceDate ? earliest
                                                                                           : wanted;
}

// Finds the latest entry already due; the list need not be sorted, and of equal dates the later
// one wins. Dates 10, 20, 20, 30 at time 25 give index 2. When none is due the first is used, and
// an empty list gives 0 as well, so callers must check for that before indexing.
std::size_t WidgetHost::currentEntry(const std::vector<WidgetEntryImage>& entries, Date now) {
    std::size_t best = 0;
    bool found = false;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].date > now.timeIntervalSince1970()) continue;
        if (!found || entries[i].date >= entries[best].date) best = i;
        found = true;
    }
    return best;
}

bool WidgetHost::openInApp(const std::optional<std::string>& url, std::vector<pid_t>* stillRunning) {
    const auto app = foundation::ProgramLocations::locate("varnel");
    std::vector<std::string> argv{app.program};
    if (url) argv.insert(argv.end(), {"--open-url", *url});
    // A code still negative after the launch is taken as an app that keeps running.
    int exitCode = -1;
    // A running app takes the link over its channel and this ends at once; otherwise the app
    // starts and stays.
    pid_t pid = ProcessRunner::launch(argv, 2.0, exitCode);
    if (pid < 0) {
        foundation::console::print("Widgets: cannot start " + argv[0] +
                                   (app.found() ? std::string() : ": not found in " + app.searched));
        return false;
    }
    // The caller that passes a list takes on reaping these processes later.
    if (exitCode < 0 && stillRunning) stillRunning->push_back(pid);
    // Zero is a link handed over and a negative code a running app, so only a positive exit code
    // counts as failure.
    return exitCode <= 0;
}

// The pointer leads into the tile vector and goes stale when setWidgets() replaces it.
const WidgetTile* WidgetHost::tile(const std::string& id) const {
    auto it =
        std::find_if(tiles_.begin(), tiles_.end(), [&](const WidgetTile& t) { return t.widget.id == id; });
    return it == tiles_.end() ? nullptr : &*it;
}

// Dropping const is sound here because this overload is called on a host that is not const.
WidgetTile* WidgetHost::find(const std::string& id) {
    return const_cast<WidgetTile*>(static_cast<const WidgetHost*>(this)->tile(id));
}

void WidgetHost::setWidgets(const std::vector<HostedWidget>& widgets) {
    std::vector<WidgetTile> next;
    std::set<std::string> keep;
    for (const auto& w : widgets) {
        // The same id is not enough: a widget whose settings changed gets a fresh tile, and only
        // an equal one keeps its entries, picture and counters.
        if (auto* same = find(w.id); same && same->widget == w) {
            next.push_back(std::move(*same));
        } else {
            // New, or set up anew: a fresh tile; a reply for its former setting is stale.
            cancelTimers(w.id);
            std::error_code ec;
            // The id becomes part of a path, so it must be a plain file name before anything is
            // deleted by it.
            if (same && foundation::paths::isSafeComponent(w.id))
                std::filesystem::remove(options_.cacheDirectory / (w.id + ".png"), ec);
            WidgetTile tile;
            tile.widget = w;
            // A new number lets timelineAnswered() tell a reply for the former setting from one
            // for this tile.
            tile.serial = ++serial_;
            next.push_back(std::move(tile));
        }
        keep.insert(w.id + ".png");
    }
    for (const auto& tile : tiles_)
        if (!keep.contains(tile.widget.id + ".png")) cancelTimers(tile.widget.id);
    tiles_ = std::move(next);
    // Pictures of widgets that are gone.
    std::error_code ec;
    // Passing the error code makes a folder that does not exist yet an empty loop instead of an
    // exception.
    for (const auto& file : std::filesystem::directory_iterator(options_.cacheDirectory, ec)) {
        const auto name = file.path().filename().string();
        if (file.path().extension() == ".png" && !keep.contains(name))
            std::filesystem::remove(file.path(), ec);
    }
    for (const auto& folder : std::filesystem::directory_iterator(options_.cacheDirectory / "entries", ec)) {
        // The set holds picture names, so the folder "a" is looked up as "a.png".
        if (!keep.contains(folder.path().filename().string() + ".png"))
            std::filesystem::remove_all(folder.path(), ec);
    }
    // Tiles carried over are asked again too, and this must follow the swap because it walks the
    // new vector.
    reloadAll();
}

void WidgetHost::reloadAll() {
    for (auto& tile : tiles_)
        runTimeline(tile);
    changed();
}

void WidgetHost::reload(const std::string& id) {
    if (auto* t = find(id)) {
        runTimeline(*t);
        changed();
    }
}

void WidgetHost::runTimeline(WidgetTile& tile) {
    const std::string id = tile.widget.id;
    // This request takes the place of the scheduled one; apply() sets the next timer once the
    // outcome is known.
    if (auto it = reloadTimers_.find(id); it != reloadTimers_.end()) {
        RunLoop::main().cancel(it->second);
        reloadTimers_.erase(it);
    }
    tile.asking = true;
    // One request per widget at a time: two would draw into, and clear, the same folder.
    if (auto running = asking_.find(id); running != asking_.end()) {
        // Only a flag is kept, so three reloads during one run lead to a single further run.
        running->second.again = true;
        return;
    }
    ++tile.timelines;
    const auto outputDir = options_.cacheDirectory / "entries" / id;
    std::optional<std::string> error;
    if (!foundation::paths::isSafeComponent(id)) {
        error = "the widget's id \"" + id + "\" cannot name a file";
    } else if (!foundation::paths::ensureDirectory(outputDir)) {
        error = "cannot make " + outputDir.string();
    }
    if (error) {
        tile.asking = false;
        // A folder problem takes the same path as a failed extension, so the tile shows the error
        // and is tried again later.
        apply(tile, outputDir, WidgetReply<WidgetTimelineReply>::failure({*error}));
        return;
    }
    const std::uint64_t serial = tile.serial;
    asking_[id] = Asking{serial};
    std::weak_ptr<bool> alive = alive_;
    // The worker gets copies of the id, serial and widget, because the tile may be moved or
    // replaced while the extension runs.
    workers_->submit([this, alive, id, serial, outputDir, widget = tile.widget] {
        auto reply = std::make_shared<WidgetReply<WidgetTimelineReply>>(
            client_.entries("timeline", widget, outputDir, options_.appearance));
        RunLoop::main().post([this, alive, id, serial, outputDir, reply] {
            // The host may be gone by now, so nothing reached through `this` is used before the
            // check.
            if (!alive.expired()) timelineAnswered(id, serial, outputDir, std::move(*reply));
        });
    });
}

void WidgetHost::timelineAnswered(const std::string& id, std::uint64_t serial,
                                  const std::filesystem::path& outputDir,
                                  WidgetReply<WidgetTimelineReply> reply) {
    bool again = false;
    if (auto it = asking_.find(id); it != asking_.end()) {
        again = it->second.again;
        // Removed before any rerun: runTimeline() would otherwise take the finished request for a
        // running one, set the flag and start nothing.
        asking_.erase(it);
    }
    WidgetTile* tile = find(id);
    if (!tile || tile->serial != serial) {
        // Stale: the widget was removed or set up anew while its extension ran.
        std::error_code ec;
        // For a removed widget the whole folder goes. For one set up anew only this reply's
        // pictures go, since the folder serves its next request.
        if (!tile) {
            std::filesystem::remove_all(outputDir, ec);
        } else if (reply.isSuccess()) {
            for (const auto& entry : reply.value().entries)
                std::filesystem::remove(entry.image, ec);
        }
        // A tile set up anew during the run could only leave its flag, so its first request starts
        // here.
        if (tile && again) runTimeline(*tile);
        return;
    }
    tile->asking = false;
    apply(*tile, outputDir, std::move(reply));
    if (again) runTimeline(*tile);
    changed();
}

void WidgetHost::apply(WidgetTile& tile, const std::filesystem::path& outputDir,
                       WidgetReply<WidgetTimelineReply> reply) {
    const auto& id = tile.widget.id;
    const Date now = Date::now();
    if (reply.isFailure()) {
        // An error tile; asked again later, as the extension may recover (a rate cache that appears).
        tile.error = reply.error().message;
        tile.entries.clear();
        tile.url.reset();
        // The entries are gone, so a timer meant to show the next of them has nothing left to do.
        if (auto it = entryTimers_.find(id); it != entryTimers_.end()) {
            RunLoop::main().cancel(it->second);
            entryTimers_.erase(it);
        }
        std::error_code ec;
        if (foundation::paths::isSafeComponent(id))
            std::filesystem::remove(options_.cacheDirectory / (id + ".png"), ec);
        tile.image.clear();
        foundation::console::print("Widget " + id + ": " + *tile.error);
        scheduleReload(tile, now.addingTimeInterval(kMinimumReloadInterval));
        return;
    }
    tile.error.reset();
    tile.entries = reply.value().entries;
    // Entries of earlier timelines go; the extension names each request's files anew.
    std::set<std::filesystem::path> current;
    // Both sides are normalized so that spelling does not matter: "a/./1.png" and "a/1.png" are
    // one picture. Otherwise a current picture could be deleted as an old one.
    for (const auto& e : tile.entries)
        current.insert(std::filesystem::path(e.image).lexically_normal());
    std::error_code ec;
    for (const auto& file : std::filesystem::directory_iterator(outputDir, ec)) {
        if (!current.contains(file.path().lexically_normal())) std::filesystem::remove_all(file.path(), ec);
    }
    show(tile);
    // Never: only a reload signal asks again.
    const auto& policy = reply.value().policy;
    // No earlier timer remains to be cancelled here, as runTimeline() removed it before asking.
    if (policy && policy->kind == WidgetReloadPolicy::Kind::never)
        tile.nextReload.reset();
    else
        scheduleReload(tile, nextReloadDate(policy, tile.entries, now));
}

// Runs after each good reply and again whenever an entry's timer fires. It copies the due entry's
// picture to the widget's fixed cache name and leaves the source in place, since later calls read
// from the same folder.
void WidgetHost::show(WidgetTile& tile) {
    const auto target = options_.cacheDirectory / (tile.widget.id + ".png");
    std::error_code ec;
    // A timeline without entries is no error: the old picture and link are dropped and no entry
    // timer is set.
    if (tile.entries.empty()) {
        std::filesystem::remove(target, ec);
        tile.image.clear();
        tile.url.reset();
        changed();
        return;
    }
    tile.current = currentEntry(tile.entries, Date::now());
    const auto& entry = tile.entries[tile.current];
    auto bytes = foundation::files::read(entry.image);
    if (bytes.isFailure() ||
        foundation::files::writeAtomically(
            target, bytes.value(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
            .isFailure()) {
        tile.error = "cannot show " + entry.image;
        tile.image.clear();
        foundation::console::print("Widget " + tile.widget.id + ": " + *tile.error);
    } else {
        tile.image = target;
        ++tile.renders;
    }
    tile.url = entry.url;
    // Set even when the copy failed, so the next entry still gets its turn.
    scheduleNextEntry(tile);
    changed();
}

void WidgetHost::scheduleReload(WidgetTile& tile, Date when) {
    const std::string id = tile.widget.id;
    if (auto it = reloadTimers_.find(id); it != reloadTimers_.end()) RunLoop::main().cancel(it->second);
    tile.nextReload = when;
    // A date already past gives a delay of 0 rather than a negative one.
    const double delay = std::max(0.0, when.timeIntervalSince(Date::now()));
    reloadTimers_[id] = RunLoop::main().postAfter(delay, [this, id] {
        // The fired timer is forgotten first, so that runTimeline() does not cancel an id that is
        // already spent.
        reloadTimers_.erase(id);
        reload(id);
    });
}

void WidgetHost::scheduleNextEntry(WidgetTile& tile) {
    const std::string id = tile.widget.id;
    if (auto it = entryTimers_.find(id); it != entryTimers_.end()) {
        RunLoop::main().cancel(it->second);
        entryTimers_.erase(it);
    }
    const double now = Date::now().timeIntervalSince1970();
    std::optional<double> next;
    // Picks the earliest date strictly after now: with 10, 20 and 30 at time 20, the timer is set
    // for 30, 10 s ahead. With none left, the last entry stays until a new timeline comes.
    for (const auto& e : tile.entries)
        if (e.date > now && (!next || e.date < *next)) next = e.date;
    if (!next) return;
    entryTimers_[id] = RunLoop::main().postAfter(*next - now, [this, id] {
        entryTimers_.erase(id);
        // Looked up by id because the tile may have moved or gone since the timer was set.
        if (auto* t = find(id)) show(*t);
    });
}

void WidgetHost::cancelTimers(const std::string& id) {
    for (auto* timers : {&reloadTimers_, &entryTimers_}) {
        if (auto it = timers->find(id); it != timers->end()) {
            RunLoop::main().cancel(it->second);
            timers->erase(it);
        }
    }
}

void WidgetHost::watchReloadStamp() {
    // The old watch ends before the new one is built, so two never run side by side and calling
    // this again simply restarts it.
    stampWatch_.reset();
    stampWatch_ = std::make_unique<ReloadStampWatch>(
        options_.stampFile, [this] { reloadAll(); }, options_.stampPollInterval,
        options_.watchStampWithInotify);
}

bool WidgetHost::click(const std::string& id) {
    const auto* t = tile(id);
    if (!t) return false;
    // A handler given in the options takes the click entirely and no program is launched.
    if (options_.openURL) return options_.openURL(t->url);
    // Apps launched by earlier clicks that have ended since are collected here, so they do not
    // pile up as zombie processes.
    ProcessRunner::reap(launched_);
    return openInApp(t->url, &launched_);
}

void WidgetHost::changed() {
    if (onChange) onChange();
}

} // namespace widgets
