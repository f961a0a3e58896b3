/*
 * Builds the store's review, share and gift links from settings that fall back to defaults when
 * unset or empty. The settings are taken as they are, and each is percent-encoded only when a link
 * is put together.
 */
#include "app/settings/StoreLinks.hpp"

#include <cstdlib>

namespace {

std::string setting(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    return v && *v ? v : fallback;
}

} // namespace

StoreLinks StoreLinks::fromEnvironment() {
    StoreLinks links;
    links.storeHost = setting("VARNEL_STORE_HOST", links.storeHost);
    links.storeId = setting("VARNEL_STORE_ID", links.storeId);
    links.affiliateToken = setting("VARNEL_STORE_AFFILIATE", links.affiliateToken);
    links.shareCampaignToken = setting("VARNEL_SHARE_CAMPAIGN", links.shareCampaignToken);
    links.giftCampaignToken = setting("VARNEL_GIFT_CAMPAIGN", links.giftCampaignToken);
    return links;
}

// Works on bytes, not characters: a slash, 0x2F, gives the digits 2 and 15 and so "%2F", and a
// two-byte UTF-8 letter gives two such groups. The loop variable must be unsigned, or bytes from
// 0x80 up could index hex with a negative number.
std::string StoreLinks::percentEncoded(const std::string& part) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : part) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string StoreLinks::reviewURL() const {
    return "https://" + percentEncoded(storeHost) + "/app/id" + percentEncoded(storeId) +
           "?action=write-review";
}

std::string StoreLinks::shareURL() const {
    return "https://" + percentEncoded(storeHost) + "/us/app/id" + percentEncoded(storeId) +
           "?mt=8&at=" + percentEncoded(affiliateToken) + "&ct=" + percentEncoded(shareCampaignToken);
}

std::string StoreLinks::giftURL() const {
    return "itms-apps://" + percentEncoded(storeHost) + "/us/app/id" + percentEncoded(storeId) +
           "?mt=8&at=" + percentEncoded(affiliateToken) + "&ct=" + percentEncoded(giftCampaignToken);
}

std::string StoreLinks::giftWebURL() const {
    return "https" + giftURL().substr(giftURL().find("://"));
}
