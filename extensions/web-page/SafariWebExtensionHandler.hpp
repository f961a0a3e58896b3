#pragma once
// Answers the browser extension's native messages: site information for the popup, the settings
// commands, and the conversion of a page's text nodes or markup. Keeps nothing between requests:
// what links one message to the next lives in the settings stores. Runs on the caller's thread
// and answers before it returns (the detector completes synchronously).
//
// Everything in a message comes from a web page: hosts and paths are length-capped, currency
// codes must be in the catalog, locale identifiers ICU's or "--"; a message that fails a check
// changes nothing and gets no reply.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "extensions/web-page/RegionRow.hpp"

class SafariWebExtensionHandler {
  public:
    // The reply dictionary, or none when the request is completed without items.
    std::optional<nlohmann::json> beginRequest(const nlohmann::json& message) const;

    void saveInputCurrency(const std::string& site, const std::string& code) const;
    void saveRegion(const std::string& site, const std::string& identifier) const;
    void addRecentRegion(const std::string& identifier) const;

    // Longest host, path, description and text node accepted.
    static constexpr std::size_t kMaximumHostLength = 253;
    static constexpr std::size_t kMaximumPathLength = 4096;

  private:
    nlohmann::json siteInformation(const nlohmann::json& message, const std::string& host) const;
    std::optional<nlohmann::json> convertCurrency(const nlohmann::json& message,
                                                  const std::string& host) const;
};
