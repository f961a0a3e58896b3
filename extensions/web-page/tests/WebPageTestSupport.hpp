#pragma once
// A private home with the extension's two stores, installed as the shared settings.
#include <atomic>
#include <memory>
#include <optional>

#include "extensions/web-page/SafariExtensionDefaultsManager.hpp"
#include "packages/rates/KTCurrencyManager.hpp"
#include "packages/rates/KTForex.hpp"
#include "platform/foundation/Date.hpp"
#include "platform/foundation/Defaults.hpp"
#include "platform/foundation/Files.hpp"
#include "platform/foundation/Shared.hpp"
#include "platform/testing/Testing.hpp"

#include <gtest/gtest.h>

struct ExtensionStores {
    varnel_testing::TempHome home;
    std::shared_ptr<foundation::Defaults> group =
        foundation::Defaults::openSuite(foundation::kAppGroupIdentifier);
    std::shared_ptr<foundation::Defaults> standard = foundation::Defaults::openStandard();
    std::shared_ptr<SafariExtensionDefaultsManager> manager =
        std::make_shared<SafariExtensionDefaultsManager>(group, standard);
    foundation::Shared<SafariExtensionDefaultsManager>::Override installed{manager};

    // Fresh latest rates (a few, per US dollar) in the container's rate cache, where a new rate
    // service (the host program's) loads them.
    static KTLatestExchangeData someRates(std::optional<foundation::Date> downloadedOn) {
        KTLatestExchangeData data;
        data.base = "USD";
        data.rates = {{"USD", 1.0}, {"CHF", 0.8}, {"EUR", 0.9}, {"GBP", 0.75}, {"JPY", 150.0}};
        data.downloadedOn = downloadedOn;
        return data;
    }
    void cacheLatestRates() const {
        const auto folder = foundation::paths::appGroupContainer() / "Library" / "Caches";
        ASSERT_TRUE(foundation::paths::ensureDirectory(folder));
        ASSERT_TRUE(foundation::files::writeAtomically(folder / "latest.plist",
                                                       someRates(foundation::Date::now()).encode())
                        .isSuccess());
    }
};

// A rate service whose latest rates (a few, per US dollar) have a chosen age and which counts
// download starts instead of downloading.
class CountingForex : public KTForex {
  public:
    explicit CountingForex(std::optional<foundation::Date> downloadedOn) {
        latest_ = std::make_shared<const KTLatestExchangeData>(ExtensionStores::someRates(downloadedOn));
    }
    std::shared_ptr<const KTLatestExchangeData> latestExchangeData() const override { return latest_; }
    void forceDownloadLatestExchangeData(LatestCompletion) override { ++downloads; }
    std::atomic<int> downloads{0};

  private:
    std::shared_ptr<const KTLatestExchangeData> latest_;
};

// Installs a rate service in the shared catalog for a scope.
class InstalledForex {
  public:
    explicit InstalledForex(std::shared_ptr<KTForex> forex) : previous_(KTCurrencyManager::shared().forex()) {
        KTCurrencyManager::shared().setForex(std::move(forex));
    }
    ~InstalledForex() { KTCurrencyManager::shared().setForex(previous_); }
    InstalledForex(const InstalledForex&) = delete;
    InstalledForex& operator=(const InstalledForex&) = delete;

  private:
    std::shared_ptr<KTForex> previous_;
};
