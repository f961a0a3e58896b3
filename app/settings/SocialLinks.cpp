/*
 * Reads the links and handles from the environment over built-in defaults, and opens a social
 * profile in the best place available. Each setting is checked as it is read, so a bad one leaves
 * its default standing. A profile handle becomes an ordered list of addresses, and the first that
 * an installed app can open wins, with the web page as the fallback.
 */
#include "app/settings/SocialLinks.hpp"

#include <cctype>
#include <cstdlib>

#include "platform/store/URLOpener.hpp"

namespace {

// An unset variable, an empty one and one that fails its check are treated alike: value is left
// untouched.
void read(const char* name, std::string& value, bool (*valid)(const std::string&)) {
    const char* v = std::getenv(name);
    if (v && *v && valid(v)) value = v;
}

} // namespace

bool SocialLinks::isHttps(const std::string& link) {
    // The prefix is 8 characters long, so a size of 8 means a scheme with nothing after it.
    if (!link.starts_with("https://") || link.size() == 8) return false;
    for (unsigned char c : link)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

bool SocialLinks::isHandle(const std::string& handle) {
    if (handle.empty()) return false;
    for (unsigned char c : handle)
        if (!std::isalnum(c) && c != '_') return false;
    return true;
}

SocialLinks SocialLinks::fromEnvironment() {
    SocialLinks links;
    read("VARNEL_MAKER_PAGE", links.makerPage, isHttps);
    read("VARNEL_MAKER_WEB", links.makerWeb, isHttps);
    read("VARNEL_MAKER_HANDLE", links.makerHandle, isHandle);
    read("VARNEL_DESIGNER_HANDLE", links.designerHandle, isHandle);
    read("VARNEL_DESIGNER_WEB", links.designerWeb, isHttps);
    read("VARNEL_CREDITS_PAGE", links.creditsPage, isHttps);
    read("VARNEL_PINDLE_PAGE", links.pindlePage, isHttps);
    read("VARNEL_MORVO_PAGE", links.morvoPage, isHttps);
    // The handle is appended directly, so the prefix must end in a slash. isHttps runs first and
    // rejects an empty string, which keeps back() valid.
    read("VARNEL_SOCIAL_PROFILE_PREFIX", links.socialProfilePrefix,
         [](const std::string& p) { return isHttps(p) && p.back() == '/'; });
    return links;
}

std::vector<std::string> SocialLinks::profileAddresses(const std::string& handle, bool clientFirst) const {
    if (!isHandle(handle)) return {};
    const std::string app = "twitter://user?screen_name=" + handle;
    const std::string client = "tweetbot:///user_profile/" + handle;
    if (clientFirst) return {client, app, socialProfilePrefix + handle};
    return {app, client, socialProfilePrefix + handle};
}

void SocialLinks::openProfile(const std::string& handle, bool clientFirst) const {
    const auto addresses = profileAddresses(handle, clientFirst);
    if (addresses.empty()) return;
    auto& opener = store::URLOpener::shared();
    // The loop stops before the last address, the web page, which is opened below without asking.
    for (std::size_t i = 0; i + 1 < addresses.size(); ++i)
        if (opener.canOpenURL(addresses[i])) {
            opener.openURL(addresses[i]);
            return;
        }
    opener.openURL(addresses.back());
}
