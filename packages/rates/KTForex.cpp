// The rate service: cached latest rates, their freshness and refresh.
#include "packages/rates/KTForex.hpp"

#include <mutex>

#include "packages/rates/KTForexBundle.hpp"
#include "packages/rates/KTForexInternal.hpp"
#include "platform/foundation/Console.hpp"
#include "platform/foundation/Fatal.hpp"
#include "platform/foundation/Files.hpp"
#include "platform/foundation/NotificationCenter.hpp"

namespace fs = std::filesystem;
using foundation::console::print;
using LatestResult = KTForex::LatestResult;

KTForexServices KTForexServices::system() {
    // The backup resource is given as a function, so the bundle is searched only when a fallback
    // needs it.
    return KTForexServices{foundation::URLSession::shared(), network::PathMonitor::shared(),
                           KTRateServiceSettings::current(),
                           [] { return KTForexBundle::bundle().pathForResource("latest", "plist"); }};
}

// Shared between a KTForex and its running downloads, so a late result still has somewhere to go.
// The mutex guards latest, error and updateFrequency; services is const and read without it. Rates
// are replaced as whole immutable snapshots, so a reader keeps a consistent set after letting go
// of the lock.
struct KTForex::State {
    explicit State(KTForexServices s) : services(std::move(s)) {}
    const KTForexServices services;
    mutable std::mutex mutex;
    std::shared_ptr<const KTLatestExchangeData> latest;
    std::optional<KTForexError> error;
    double updateFrequency = kDefaultUpdateFrequency;

    void setLatest(std::optional<KTLatestExchangeData> data) {
        auto snapshot = data ? std::make_shared<const KTLatestExchangeData>(std::move(*data)) : nullptr;
        bool changed = false;
        {
            std::lock_guard guard(mutex);
            // True when exactly one side is null, or when both hold data that differs. Going from
            // none to none, or to equal rates, therefore posts nothing.
            changed = !latest != !snapshot || (latest && *latest != *snapshot);
            latest = std::move(snapshot);
        }
        // Posted after the lock is released: an observer that reads the rates at once would
        // otherwise block on the same mutex.
        if (changed)
            foundation::NotificationCenter::defaultCenter().post(
                KTForex::latestExchangeDataChangedNotification);
    }
    // Only while no rates are held, checked and set under one lock.
    void setLatestIfNone(KTLatestExchangeData data) {
        auto snapshot = std::make_shared<const KTLatestExchangeData>(std::move(data));
        {
            std::lock_guard guard(mutex);
            // Rates already held win, and nobody is notified.
            if (latest) return;
            latest = std::move(snapshot);
        }
        foundation::NotificationCenter::defaultCenter().post(KTForex::latestExchangeDataChangedNotification);
    }
    void setError(KTForexError e) {
        std::lock_guard guard(mutex);
        error = std::move(e);
    }
    std::shared_ptr<const KTLatestExchangeData> current() const {
        std::lock_guard guard(mutex);
        return latest;
    }
};

namespace ktforex_detail {

// Has a side effect: the cache folder is created even when the caller just wants to read. The name
// is checked first, so a refused one touches nothing on disk. "latest" leads to latest.plist in
// the cache folder.
foundation::Result<fs::path, std::error_code> locate(std::string_view fileName) {
    using R = foundation::Result<fs::path, std::error_code>;
    if (!foundation::paths::isSafeComponent(fileName))
        return R::failure(std::make_error_code(std::errc::invalid_argument));
    const fs::path folder = KTForex::cacheDirectory();
    // A home that cannot hold the folder (a path too long, a loop of links) is reported as it is.
    if (auto made = foundation::paths::createDirectories(folder); made.isFailure())
        return R::failure(made.error());
    return R::success(folder / (std::string(fileName) + ".plist"));
}

// Failures go to the console alone; callers are not told, and carry on with the rates in memory.
void save(std::string_view data, std::string_view fileName) {
    print("Forex data saving....");
    auto file = locate(fileName);
    if (file.isSuccess()) {
        auto written = foundation::files::writeAtomically(file.value(), data);
        if (written.isSuccess()) {
            print("Forex data downloaded and saved at - file://" + file.value().string() + "!");
            return;
        }
        print("*** An error occurred while saving the data: " + written.error().message() + " ***");
        return;
    }
    print("*** An error occurred while saving the data: " + file.error().message() + " ***");
}

void deleteFile(const fs::path& file) {
    std::error_code ec;
    // remove returns false without an error when there was no file, so that case is given an error
    // code of its own for the message.
    if (fs::remove(file, ec) && !ec) {
        print("Deleted chart file");
    } else {
        if (!ec) ec = std::make_error_code(std::errc::no_such_file_or_directory);
        print("Error deleting chart file - " + ec.message());
    }
}

} // namespace ktforex_detail

using namespace ktforex_detail;

fs::path KTForex::cacheDirectory() {
    return foundation::paths::appGroupContainer() / "Library" / "Caches";
}

std::shared_ptr<KTForex> KTForex::init(KTForexServices services) {
    return std::make_shared<KTForex>(std::move(services));
}

// Construction reads the cache file and may start a download. The monitor is optional. Download
// callbacks capture state_ and not the instance, so starting one from here needs no finished
// owner.
KTForex::KTForex(KTForexServices services) : state_(std::make_shared<State>(std::move(services))) {
    if (state_->services.monitor) state_->services.monitor->start();
    loadLatestExchangeData();
}

// Downloads in flight keep the state alive and finish without the instance.
KTForex::~KTForex() = default;

const KTForexServices& KTForex::services() const {
    return state_->services;
}

// Null while no rates are held. The snapshot returned stays unchanged and valid even if newer
// rates replace it.
std::shared_ptr<const KTLatestExchangeData> KTForex::latestExchangeData() const {
    std::lock_guard guard(state_->mutex);
    return state_->latest;
}

void KTForex::setLatestExchangeData(std::optional<KTLatestExchangeData> data) {
    state_->setLatest(std::move(data));
}

std::optional<KTForexError> KTForex::error() const {
    std::lock_guard guard(state_->mutex);
    return state_->error;
}

void KTForex::setError(std::optional<KTForexError> error) {
    std::lock_guard guard(state_->mutex);
    state_->error = std::move(error);
}

double KTForex::updateFrequency() const {
    std::lock_guard guard(state_->mutex);
    return state_->updateFrequency;
}

// The inner scope has to end before the reload, which takes the same non-recursive mutex to read
// the frequency. The reload applies the new limit at once and may start a download.
void KTForex::setUpdateFrequency(double seconds) {
    {
        std::lock_guard guard(state_->mutex);
        state_->updateFrequency = seconds;
    }
    loadLatestExchangeData();
}

void KTForex::setUpdateFrequencyValue(double value) {
    // The value is in minutes: 30 becomes 1800 seconds.
    setUpdateFrequency(value * 60);
}

foundation::Result<fs::path, std::error_code> KTForex::plistDataURL(std::string_view fileName) const {
    return locate(fileName);
}

void KTForex::saveForexData(std::string_view data, std::string_view fileName) const {
    save(data, fileName);
}

// Serves the cache file first and then decides whether to download. Just a missing, undecodable or
// outdated file leads to a download; another read error, such as denied access, is printed and
// ends the attempt.
void KTForex::loadLatestExchangeData() {
    const std::string name(KTFConstants::latestPlistName);
    auto file = plistDataURL(name);
    std::error_code readError;
    std::string bytes;
    if (file.isFailure()) {
        readError = file.error();
    } else if (auto read = foundation::files::read(file.value()); read.isFailure()) {
        readError = read.error();
    } else {
        bytes = std::move(read).value();
    }
    if (readError) {
        if (readError == std::errc::no_such_file_or_directory) {
            print("*** No latest exchange file found ***");
            downloadAndStoreLatest(name);
        } else {
            print("*** An unexpected error occurred while loading the plist: " + readError.message() +
                  " ***");
        }
        return;
    }
    auto decoded = KTLatestExchangeData::decode(bytes);
    if (decoded.isFailure()) {
        print("Error decoding latest data - " + decoded.error().description);
        auto again = plistDataURL(name);
        if (again.isFailure()) {
            print("*** An unexpected error occurred while loading the plist: " + again.error().message() +
                  " ***");
            return;
        }
        // Removed before the download starts, because fallBackToBackup looks only at whether the
        // file exists: a broken one left in place would keep the backup from being used if the
        // download fails.
        deleteFile(again.value());
        downloadAndStoreLatest(name);
        return;
    }
    KTLatestExchangeData record = std::move(decoded).value();
    // Copied out before the record is moved away in the next step.
    const auto downloadedOn = record.downloadedOn;
    // Published before the age check, so outdated rates serve while the new ones load, and the
    // download below receives them as the rates already held.
    setLatestExchangeData(std::move(record));
    // A record without a download time counts as outdated. With a frequency of 3600 seconds, an
    // age of 3599 is fresh and 3600 is not.
    if (downloadedOn && foundation::Date::now().timeIntervalSince(*downloadedOn) < updateFrequency()) {
        print("Exchange data loaded from stored file! - file://" + file.value().string());
        return;
    }
    print("Time elapsed. Lets download again!");
    downloadAndStoreLatest(name);
}

// Static and working on the shared state, since the instance may be gone when the result arrives.
void KTForex::finishLatest(const std::shared_ptr<State>& state, LatestResult result,
                           const std::string& fileName) {
    if (result.isSuccess()) {
        print("\nLatest exchange data Successfully received!!");
        // Published before encoding and saving, so trouble with the file does not hold back the
        // new rates. An encoding failure sets the error, yet the rates stay in use.
        state->setLatest(result.value());
        std::string bytes;
        try {
            bytes = result.value().encode();
        } catch (const std::exception& e) {
            print(std::string("Error encoding exchange data - ") + e.what());
            state->setError(KTForexError::objectSerialization(e.what()));
            return;
        }
        save(bytes, fileName);
        return;
    }
    // The network is asked about only after a failure, to choose between the two errors and to
    // decide whether a missing backup is tolerated.
    if (!isOnline(state->services)) {
        print("Latest - No Internet Connection");
        // Without a network the backup serves as after a failed download, so a first start offline
        // converts at once.
        fallBackToBackup(state, fileName, false);
        state->setError(KTForexError::noInternet());
        return;
    }
    const std::string generic = result.error().genericDescription();
    print("Error Downloading Latest!! - " + generic);
    // Here the backup is required: if there is no cache file and the backup cannot be read, the
    // process stops. The offline path above lets that pass.
    fallBackToBackup(state, fileName, true);
    state->setError(KTForexError::other(generic));
}

// Steps in only when no latest file exists. It then writes the bundled rates to the cache and puts
// them in memory, unless newer ones have arrived.
void KTForex::fallBackToBackup(const std::shared_ptr<State>& state, const std::string& fileName,
                               bool required) {
    auto file = locate(KTFConstants::latestPlistName);
    if (file.isFailure()) return;
    print(file.value().string());
    std::error_code ec;
    // With the error-code form, a failed check does not throw but counts as no file, so the backup
    // is tried.
    if (fs::exists(file.value(), ec)) {
        print("File Available!!!");
        return;
    }
    print("File Not Available!!!.. So lets load backup data....");
    // An empty function, a resource that is not found and an unreadable file all end in the same
    // failure below.
    auto resource = state->services.backupResource ? state->services.backupResource() : std::nullopt;
    auto bytes = resource ? foundation::files::read(*resource)
                          : foundation::Result<std::string, std::error_code>::failure(
                                std::make_error_code(std::errc::no_such_file_or_directory));
    if (bytes.isFailure()) {
        if (required) foundation::fatalError("Failed to load latest from bundle.");
        return;
    }
    // A backup that does not decode is not written: a "null" cache helps no one.
    auto backup = KTLatestExchangeData::decode(bytes.value());
    if (backup.isFailure()) {
        print("Error encoding backup exchange data - " + backup.error().description);
        return;
    }
    try {
        // Must come before the backup is moved into the state. If encoding throws or the write
        // fails, the backup is still served from memory.
        save(backup.value().encode(), fileName);
    } catch (const std::exception& e) {
        print(std::string("Error encoding backup exchange data - ") + e.what());
    }
    // Served at once, not only from the next load: the first frame converts. Rates that arrived
    // meanwhile stay.
    state->setLatestIfNone(std::move(backup).value());
}

// Unlike finishLatest, this does not turn to the backup; the caller learns the outcome through
// completion, which is called once on either path. An encoding failure is recorded as the
// service's error, but completion still receives the downloaded rates as a success.
void KTForex::finishForced(const std::shared_ptr<State>& state, LatestResult result,
                           const LatestCompletion& completion) {
    if (result.isSuccess()) {
        print("\nLatest exchange data Successfully received!!");
        state->setLatest(result.value());
        try {
            save(result.value().encode(), KTFConstants::latestPlistName);
        } catch (const std::exception& e) {
            print(std::string("Error encoding exchange data - ") + e.what());
            state->setError(KTForexError::objectSerialization(e.what()));
        }
        return completion(std::move(result));
    }
    KTForexError failure = result.error();
    if (!isOnline(state->services)) {
        print("Force Download - No Internet Connection");
        // Being offline replaces whatever the download reported, so the stored error and the one
        // handed to the caller agree.
        failure = KTForexError::noInternet();
    }
    // Stores a copy first, because the next step moves the error into the result.
    state->setError(failure);
    completion(LatestResult::failure(std::move(failure)));
}

// Both downloads keep what the service holds for a code whose new rate says nothing.
void KTForex::downloadAndStoreLatest(std::string_view fileName) {
    // The callback owns a copy of the name, as the view passed in may be gone when the result
    // arrives, and shares the state so that it outlives the instance. The rates held now go along
    // as a snapshot; later changes do not reach this download.
    downloadLatest(
        "USD", latestForexSource, false,
        [state = state_, name = std::string(fileName)](LatestResult result) {
            finishLatest(state, std::move(result), name);
        },
        state_->services, state_->current());
}

void KTForex::forceDownloadLatestExchangeData(LatestCompletion completionHandler) {
    // Runs whatever the age of the held rates, as the update frequency is not consulted. The
    // completion handler moves into the callback and is called even if the KTForex has been
    // destroyed meanwhile.
    downloadLatest(
        "USD", latestForexSource, false,
        [state = state_, completion = std::move(completionHandler)](LatestResult result) mutable {
            finishForced(state, std::move(result), completion);
        },
        state_->services, state_->current());
}
