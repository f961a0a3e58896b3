#pragma once
// The store pages the settings screen opens: the review page, the shared product page and the
// gift page, built from settings (the store's host, the app's id, the affiliate and campaign
// tokens) with every part percent-encoded, so a setting cannot change the link's shape.
#include <string>

struct StoreLinks {
    std::string storeHost = "apps.apple.com";
    std::string storeId = "0000000000";
    std::string affiliateToken = "varnel";
    std::string shareCampaignToken = "share";
    std::string giftCampaignToken = "gift";

    // The settings VARNEL_STORE_HOST, VARNEL_STORE_ID, VARNEL_STORE_AFFILIATE,
    // VARNEL_SHARE_CAMPAIGN and VARNEL_GIFT_CAMPAIGN, each else its default.
    static StoreLinks fromEnvironment();

    // https://<host>/app/id<id>?action=write-review
    std::string reviewURL() const;
    // https://<host>/us/app/id<id>?mt=8&at=<affiliate>&ct=<share campaign>
    std::string shareURL() const;
    // itms-apps://<host>/us/app/id<id>?mt=8&at=<affiliate>&ct=<gift campaign>
    std::string giftURL() const;
    // The gift page on the web: giftURL with https.
    std::string giftWebURL() const;

    // Unreserved characters stay; every other byte becomes %XX.
    static std::string percentEncoded(const std::string& part);
};
