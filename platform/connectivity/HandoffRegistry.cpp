/*
 * Stores each instance's offer as a JSON file named after its process id and a counter, and finds
 * the newest one left by the others. Publishing writes a temporary file and renames it over the
 * previous offer; withdrawing, also done on destruction, deletes it. Reading goes through the
 * folder, deletes files of processes that have ended and checks each remaining file before
 * comparing its time. The folder's files are the only state shared between registries, apart from
 * the counter within a process.
 */
#include "platform/connectivity/HandoffRegistry.hpp"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/foundation/Files.hpp"
#include "platform/foundation/RuntimeDirectory.hpp"

namespace connectivity {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view extension = ".activity";
// Far above what an activity of this app holds; a larger file is not read.
constexpr off_t maximumSize = 64 * 1024;

// Uses `lstat`, so a symbolic link to a folder is refused. The mask rejects any right for group or
// others: 0700 passes, while 0750 leaves 0050 and fails.
bool isPrivateFolder(const fs::path& folder) {
    struct stat st {};
    return ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & 0077) == 0;
}

// The process id at the start of an instance name ("<pid>-<n>").
std::optional<pid_t> processOf(std::string_view instance) {
    // "4242-0" gives 4242; "4242" without a dash and "-5-1" with its negative number give none.
    // Zero and negative ids must not get through, because `kill` takes them as process groups.
    pid_t pid = 0;
    auto [end, error] = std::from_chars(instance.data(), instance.data() + instance.size(), pid);
    if (error != std::errc() || pid <= 0 || end == instance.data() + instance.size() || *end != '-')
        return std::nullopt;
    return pid;
}

// Signal 0 only tests whether the process exists. EPERM also counts as running: the process is
// there but belongs to someone else.
bool runs(pid_t pid) {
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

// Reads one offer, or none if anything about the file or its fields is off; a partly valid offer
// is not returned. The instance comes from the file name, not from the content.
std::optional<HandoffRegistry::Offer> readOffer(const fs::path& file, std::string instance) {
    struct stat st {};
    // Checked before reading, so links, pipes and oversized files are never opened here.
    if (::lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() ||
        st.st_size > maximumSize)
        return std::nullopt;
    auto bytes = foundation::files::read(file);
    if (!bytes) return std::nullopt;
    // With exceptions off, malformed text gives a discarded value, which the object test below
    // turns away.
    auto json = nlohmann::json::parse(bytes.value(), nullptr, false);
    if (!json.is_object()) return std::nullopt;
    auto string = [&](const char* key) -> const std::string* {
        auto found = json.find(key);
        return found != json.end() && found->is_string() ? found->get_ptr<const std::string*>() : nullptr;
    };
    const std::string* type = string("activityType");
    const std::string* title = string("title");
    auto published = json.find("published");
    auto info = json.find("userInfo");
    // The title may be empty but must be present; the activity type must have text.
    if (!type || type->empty() || !title || published == json.end() || !published->is_number_integer() ||
        info == json.end() || !info->is_object())
        return std::nullopt;
    HandoffRegistry::Offer offer;
    offer.instance = std::move(instance);
    offer.publishedNanoseconds = published->get<std::int64_t>();
    offer.activity.activityType = *type;
    offer.activity.title = *title;
    for (auto& [key, value] : info->items()) {
        if (!value.is_string()) return std::nullopt;
        offer.activity.userInfo[key] = value.get<std::string>();
    }
    // The only optional field: absent is fine, but present with another type rejects the offer.
    if (auto url = json.find("webpageURL"); url != json.end()) {
        if (!url->is_string()) return std::nullopt;
        offer.activity.webpageURL = url->get<std::string>();
    }
    return offer;
}

} // namespace

std::optional<fs::path> HandoffRegistry::defaultFolder() {
    auto runtime = foundation::paths::runtimeDirectory();
    if (!runtime) return std::nullopt;
    return *runtime / "handoff";
}

std::unique_ptr<HandoffRegistry> HandoffRegistry::open(const fs::path& folder) {
    // The folder may have existed before with wider rights, so its owner and mode are checked even
    // after `ensureDirectory` succeeds.
    if (!foundation::paths::ensureDirectory(folder) || !isPrivateFolder(folder)) return nullptr;
    // Shared by the whole process, so two registries opened in process 4242 become "4242-0" and
    // "4242-1" and never write the same file.
    static std::atomic<unsigned> next{0};
    std::string instance = std::to_string(::getpid()) + "-" + std::to_string(next++);
    return std::unique_ptr<HandoffRegistry>(new HandoffRegistry(folder, std::move(instance)));
}

HandoffRegistry::HandoffRegistry(fs::path folder, std::string instance)
    : folder_(std::move(folder)), instance_(std::move(instance)) {}

HandoffRegistry::~HandoffRegistry() {
    withdraw();
}

fs::path HandoffRegistry::file() const {
    return folder_ / (instance_ + std::string(extension));
}

bool HandoffRegistry::publish(const ui::UserActivity& activity) {
    nlohmann::json json = {
        {"activityType", activity.activityType},
        {"title", activity.title},
        {"userInfo", activity.userInfo},
        {"published", std::chrono::duration_cast<std::chrono::nanoseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count()},
    };
    if (activity.webpageURL) json["webpageURL"] = *activity.webpageURL;
    // Invalid UTF-8 in a text is replaced rather than refused.
    const std::string text = json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // An offer lives only while its instance runs: written whole and renamed into place (readers
    // never see half of it), without waiting for the disk, since it changes with every key.
    const fs::path temporary = folder_ / (instance_ + ".writing");
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    // The mode given to `open` is ignored for a leftover file and narrowed by the umask for a new
    // one, so it is set explicitly.
    bool written = ::fchmod(fd, 0600) == 0;
    // `write` may take only part of the text: the loop goes on with the rest, retries when
    // interrupted and gives up on any other error or on zero bytes.
    for (std::string_view rest = text; written && !rest.empty();) {
        ssize_t n = ::write(fd, rest.data(), rest.size());
        if (n < 0 && errno == EINTR) continue;
        written = n > 0;
        if (written) rest.remove_prefix(static_cast<std::size_t>(n));
    }
    // `close` stands first so the descriptor is released even after a failed write.
    written = ::close(fd) == 0 && written;
    if (!written || ::rename(temporary.c_str(), file().c_str()) != 0) {
        ::unlink(temporary.c_str());
        // The previous offer, if any, is still in place, since only the rename replaces it.
        return false;
    }
    return true;
}

void HandoffRegistry::withdraw() {
    std::error_code ignored;
    fs::remove(file(), ignored);
}

std::optional<HandoffRegistry::Offer> HandoffRegistry::latestOffer() const {
    std::optional<Offer> latest;
    std::error_code error;
    // An error while listing ends the loop, and the best offer found so far is returned.
    for (fs::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!name.ends_with(extension)) continue;
        std::string instance = name.substr(0, name.size() - extension.size());
        // Only this registry's own offer is skipped; another registry in the same process counts
        // as another instance.
        if (instance == instance_) continue;
        auto pid = processOf(instance);
        if (!pid) continue;
        if (!runs(*pid)) {
            std::error_code ignored;
            fs::remove(it->path(), ignored);
            continue;
        }
        auto offer = readOffer(it->path(), std::move(instance));
        if (!offer) continue;
        // Equal times are settled by comparing the instance names as text, so the result does not
        // depend on the order in which the folder lists its files.
        if (!latest || offer->publishedNanoseconds > latest->publishedNanoseconds ||
            (offer->publishedNanoseconds == latest->publishedNanoseconds &&
             offer->instance > latest->instance))
            latest = std::move(offer);
    }
    return latest;
}

} // namespace connectivity
