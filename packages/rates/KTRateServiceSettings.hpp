#pragma once
// Where the rate services live and the access keys they want: run-time settings, never part of the
// code. Read from the environment and from <dataHome>/rate-services.json, a file only its owner
// may read (a file others can read is refused). The environment wins over the file.
//
//   VARNEL_RATES_HOST           own rate server            "ownServerHost"
//   VARNEL_OPENEXCHANGE_HOST    openexchangerates          "openexchangeHost"
//   VARNEL_APILAYER_HOST        apilayer                   "apilayerHost"
//   VARNEL_FASTFOREX_HOST       fastforex                  "fastforexHost"
//   VARNEL_OPENEXCHANGE_APP_ID  openexchangerates app id   "openexchangeAppId"
//   VARNEL_APILAYER_KEY         apilayer access key        "apilayerKey"
//   VARNEL_FASTFOREX_KEY        fastforex access key       "fastforexKey"
//
// A host is "https://name[:port][/path]"; plain http is accepted only for loopback addresses.
// Hosts that do not pass are dropped with a console line, so their requests cannot be built.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/foundation/Shared.hpp"

struct KTRateServiceSettings {
    // The own rate server has no public default: it is a deployment of its own.
    std::string ownServerHost;
    std::string openexchangeHost = "https://openexchangerates.org";
    std::string apilayerHost = "https://api.apilayer.com";
    std::string fastforexHost = "https://api.fastforex.io";
    std::string openexchangeAppId;
    std::string apilayerKey;
    std::string fastforexKey;

    // The process's settings (Shared<KTRateServiceSettings>), read once on first use.
    static std::shared_ptr<const KTRateServiceSettings> current() {
        return foundation::Shared<KTRateServiceSettings>::get();
    }
    static std::shared_ptr<KTRateServiceSettings> makeShared() {
        return std::make_shared<KTRateServiceSettings>(load());
    }
    // Defaults, then the file (when it exists and only its owner can read it), then the environment.
    static KTRateServiceSettings load();
    static KTRateServiceSettings load(const std::filesystem::path& file);
    static std::filesystem::path defaultFile();

    // The host without a trailing "/", or empty when it is not an acceptable base address.
    static std::string normalizedHost(std::string_view host);
    static bool isLoopbackHost(std::string_view hostName);
};
