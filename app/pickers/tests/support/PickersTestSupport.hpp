#pragma once
// A private home with fresh settings, pinned locale, virtual time, the package's catalog and a rate
// service whose latest rates and downloads the test sets.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/preferences/UserDefaultsManager.hpp"
#include "packages/rates/KTCurrencyManager.hpp"
#include "packages/rates/KTForex.hpp"
#include "packages/rates/KTForexBundle.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/testing/Testing.hpp"

namespace pickers_testing {

// Latest rates set by the test; a forced download is answered when the test says so.
class FakeForex final : public KTForex {
  public:
    // The system's services without the backup rates: the start-up load, which finds no cache,
    // leaves the test's home as it is.
    FakeForex() : KTForex(withoutBackup()) {}
    static KTForexServices withoutBackup() {
        KTForexServices services = KTForexServices::system();
        services.backupResource = [] { return std::optional<std::filesystem::path>(); };
        return services;
    }
    std::shared_ptr<const KTLatestExchangeData> latestExchangeData() const override { return data; }
    void setLatestExchangeData(std::optional<KTLatestExchangeData> d) override {
        data = d ? std::make_shared<const KTLatestExchangeData>(std::move(*d)) : nullptr;
    }
    void forceDownloadLatestExchangeData(LatestCompletion completion) override {
        ++downloads;
        pending.push_back(std::move(completion));
    }
    // Reads the rates the test cached, when it cached some.
    void loadLatestExchangeData() override {
        if (cached)
            setLatestExchangeData(*cached);
        else
            KTForex::loadLatestExchangeData();
    }
    // Answers every pending download: with these rates (now the latest), or a failure.
    void answer(std::optional<KTLatestExchangeData> fresh) {
        auto calls = std::move(pending);
        pending.clear();
        for (auto& call : calls) {
            if (fresh) {
                setLatestExchangeData(*fresh);
                call(LatestResult::success(*fresh));
            } else {
                call(LatestResult::failure(KTForexError::noInternet()));
            }
        }
    }

    std::shared_ptr<const KTLatestExchangeData> data;
    std::optional<KTLatestExchangeData> cached;
    std::vector<LatestCompletion> pending;
    int downloads = 0;
};

// Per-dollar rates downloaded `age` seconds before now (none: without a date).
inline KTLatestExchangeData rates(const std::map<std::string, double>& perDollar, std::optional<double> age) {
    KTLatestExchangeData data;
    data.base = "USD";
    data.rates = perDollar;
    data.rates["USD"] = 1;
    if (age) data.downloadedOn = foundation::Date::now().addingTimeInterval(-*age);
    return data;
}

class PickersTest : public ::testing::Test {
  protected:
    varnel_testing::TempHome home;
    varnel_testing::VirtualTime time;
    std::optional<varnel_testing::PinnedLocale> locale{std::in_place, "en_US"};
    std::shared_ptr<UserDefaultsManager> settings =
        UserDefaultsManager::makeFresh(SettingsEnvironment{[] { return false; }, [] { return true; }});
    foundation::Shared<UserDefaultsManager>::Override scopedSettings{settings};
    std::shared_ptr<FakeForex> forex = std::make_shared<FakeForex>();
    KTCurrencyManager catalog{KTForexBundle::bundle(), forex};

    void drain() { foundation::RunLoop::main().runUntilIdle(); }
};

} // namespace pickers_testing
