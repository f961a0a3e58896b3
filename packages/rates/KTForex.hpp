#pragma once
// The rate service: the latest rates in memory and in the shared cache, their age against the
// update frequency, downloads from the rate services, rate series with their cache files, and the
// last download error.
//
// Completions of downloads run on the URL session's worker thread; results served from a cache
// file, or requests that cannot be built, complete on the caller's thread before the call returns.
// Every asynchronous operation completes exactly once.
//
// Threads: the state (latest rates, error, update frequency) sits behind one mutex, so any thread
// may read it while a completion on the session's worker assigns it. The latest rates are handed
// out as a shared immutable snapshot: a download replaces the snapshot, never changes it.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "packages/rates/KTChartExchangeData.hpp"
#include "packages/rates/KTFConstants.hpp"
#include "packages/rates/KTForexError.hpp"
#include "packages/rates/KTForexSource.hpp"
#include "packages/rates/KTLatestExchangeData.hpp"
#include "packages/rates/KTRateServiceSettings.hpp"
#include "platform/foundation/Result.hpp"
#include "platform/foundation/Shared.hpp"
#include "platform/foundation/URLSession.hpp"
#include "platform/network/PathMonitor.hpp"

// What a rate service talks to. The shared service uses the real ones; tests make their own.
struct KTForexServices {
    std::shared_ptr<foundation::URLSession> session;
    std::shared_ptr<network::PathMonitor> monitor;
    std::shared_ptr<const KTRateServiceSettings> settings;
    // The backup rates ("latest.plist" of the package's resource bundle); none when missing.
    std::function<std::optional<std::filesystem::path>()> backupResource;

    // The process's shared URL session, shared path monitor and settings, the package's bundle;
    // read anew at each call, so what a test overrides is what a new service uses.
    static KTForexServices system();
};

class KTForex {
  public:
    using LatestResult = foundation::Result<KTLatestExchangeData, KTForexError>;
    using ChartResult = foundation::Result<KTChartExchangeData, KTForexError>;
    using LatestCompletion = std::function<void(LatestResult)>;
    using ChartCompletion = std::function<void(ChartResult)>;

    static constexpr KTForexSource latestForexSource = KTForexSource::fastforex;
    static constexpr KTForexSource chartForexSource = KTForexSource::fastforex;
    static constexpr double kDefaultUpdateFrequency = 21600;

    // The process's rate service (Shared<KTForex>), made on first use (which loads the cache).
    static KTForex& shared() { return foundation::Shared<KTForex>::ref(); }
    // The same instance, for holders that keep it by shared ownership (the currency catalog).
    static std::shared_ptr<KTForex> sharedInstance() { return foundation::Shared<KTForex>::get(); }
    // A new, independent service; making it loads the cache and may start a download.
    static std::shared_ptr<KTForex> init(KTForexServices services = KTForexServices::system());
    explicit KTForex(KTForexServices services = KTForexServices::system());
    virtual ~KTForex();
    KTForex(const KTForex&) = delete;
    KTForex& operator=(const KTForex&) = delete;

    // Posted by every service whenever its latest rates change (a load of the cache, a download,
    // the backup; not a reload of the same rates), on the thread that changed them, without an
    // object.
    static constexpr const char* latestExchangeDataChangedNotification = "KTForexLatestExchangeDataChanged";

    // The current snapshot (null when there are no rates); safe on any thread while downloads
    // replace it.
    virtual std::shared_ptr<const KTLatestExchangeData> latestExchangeData() const;
    virtual void setLatestExchangeData(std::optional<KTLatestExchangeData> data);
    // The last latest-rates download error; a later success does not clear it.
    virtual std::optional<KTForexError> error() const;
    virtual void setError(std::optional<KTForexError> error);
    // Seconds a cache file stays fresh. Every set stores the value, then loads the cache.
    virtual double updateFrequency() const;
    virtual void setUpdateFrequency(double seconds);
    // The user's choice in minutes: updateFrequency = value × 60 (one load).
    virtual void setUpdateFrequencyValue(double value);

    // Reads the cached latest rates; downloads when they are missing, stale or unreadable.
    virtual void loadLatestExchangeData();
    // Downloads the latest rates now; saves them and keeps them on success.
    virtual void forceDownloadLatestExchangeData(LatestCompletion completionHandler);
    // The background refresh of a load (no completion).
    virtual void downloadAndStoreLatest(std::string_view fileName);

    // A series of the pair over the last noOfMonth months (when given) or noOfDays days, from the
    // cache file of the prefix when it is fresh, else downloaded.
    virtual void getChartData(std::string_view baseCurrency, std::string_view outputCurrency, int noOfDays,
                              std::optional<int> noOfMonth, std::string_view cachePrefix,
                              ChartCompletion completionHandler);
    virtual void downloadAndStoreChart(std::string_view baseCurrency, std::string_view outputCurrency,
                                       int noOfDays, std::optional<int> noOfMonth, std::string_view fileName,
                                       ChartCompletion completionHandler = nullptr);

    // <app-group container>/Library/Caches/<fileName>.plist (the folder is made, 0700).
    virtual foundation::Result<std::filesystem::path, std::error_code>
    plistDataURL(std::string_view fileName) const;
    // Writes a cache file atomically; failures are console lines only.
    virtual void saveForexData(std::string_view data, std::string_view fileName) const;

    // ---- class-level operations ----

    static std::optional<foundation::URLRequest>
    getLatestURLRequest(KTForexSource forexSource, bool isForDigitalCurrency, std::string_view baseCurrency,
                        const KTRateServiceSettings& settings = *KTForexServices::system().settings);
    static void downloadLatestExchangeData(std::string_view baseCurrency, KTForexSource forexSource,
                                           bool isForDigitalCurrency, LatestCompletion completionHandler,
                                           const KTForexServices& services = KTForexServices::system());
    static void downloadLatestFastForexDigitalExchangeData(
        std::string_view baseCurrency, const std::vector<std::string>& digitalCurrencies,
        KTLatestExchangeData existingExchangeData, LatestCompletion completionHandler,
        const KTForexServices& services = KTForexServices::system());

    static std::optional<foundation::URLRequest>
    getChartURLRequest(KTForexSource forexSource, std::string_view baseCurrency,
                       std::string_view outputCurrency, std::string_view startDateString,
                       std::string_view endDateString,
                       const KTRateServiceSettings& settings = *KTForexServices::system().settings);
    static void downloadChartExchangeData(std::string_view baseCurrency, std::string_view outputCurrency,
                                          foundation::Date startDate, foundation::Date endDate,
                                          KTForexSource forexSource, ChartCompletion completionHandler,
                                          const KTForexServices& services = KTForexServices::system());
    // One day's rate from the own rate server; nothing is cached.
    static void downloadHistoricalExchangeData(foundation::Date date, std::string_view baseCurrency,
                                               std::string_view outputCurrency,
                                               ChartCompletion completionHandler,
                                               const KTForexServices& services = KTForexServices::system());
    // Deletes the cache files whose names start with "KTForex_Chart_" + prefix (any case).
    static void removeAllChartPlistFiles(std::string_view cachePrefix);

    // "KTForex_Chart_<prefix>_<base>_<output>_<months or days>", lower-cased.
    static std::string chartFileName(std::string_view cachePrefix, std::string_view baseCurrency,
                                     std::string_view outputCurrency, int noOfDays,
                                     std::optional<int> noOfMonth);
    // The folder of the cache files.
    static std::filesystem::path cacheDirectory();

    const KTForexServices& services() const;

  private:
    struct State;
    std::shared_ptr<State> state_;
    static void finishLatest(const std::shared_ptr<State>& state, LatestResult result,
                             const std::string& fileName);
    static void finishForced(const std::shared_ptr<State>& state, LatestResult result,
                             const LatestCompletion& completion);
    // A failed refresh without a cache file: the package's backup rates become the cache, and the
    // rates held while none are. `required`: a missing backup is fatal.
    static void fallBackToBackup(const std::shared_ptr<State>& state, const std::string& fileName,
                                 bool required);
    // downloadAndStoreChart; a successful download first removes the cache files of
    // `replacedPrefix` (the one it replaces among them), a failed one leaves them all.
    void downloadAndReplaceChart(std::string_view baseCurrency, std::string_view outputCurrency, int noOfDays,
                                 std::optional<int> noOfMonth, std::string_view fileName,
                                 std::optional<std::string> replacedPrefix,
                                 ChartCompletion completionHandler);
};
