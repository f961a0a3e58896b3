#pragma once
// The maker's and the designer's pages and handles, the credits page, the other apps' store pages
// and the social network's mobile profile prefix: settings of the app, read from the environment
// (VARNEL_MAKER_PAGE, VARNEL_MAKER_WEB, VARNEL_MAKER_HANDLE, VARNEL_DESIGNER_HANDLE,
// VARNEL_DESIGNER_WEB, VARNEL_CREDITS_PAGE, VARNEL_PINDLE_PAGE, VARNEL_MORVO_PAGE,
// VARNEL_SOCIAL_PROFILE_PREFIX). Links and the prefix must be https, handles [A-Za-z0-9_]: a
// setting that is not keeps its default.
#include <string>
#include <vector>

struct SocialLinks {
    std::string makerPage = "https://www.facebook.com/halvenworks";
    std::string makerWeb = "https://halvenworks.example";
    std::string makerHandle = "halvenworks";
    std::string designerHandle = "halvendesign";
    std::string designerWeb = "https://design.halvenworks.example";
    std::string creditsPage = "https://halvenworks.example/credits";
    std::string pindlePage = "https://apps.apple.com/app/pindle";
    std::string morvoPage = "https://apps.apple.com/app/morvo";
    std::string socialProfilePrefix = "https://mobile.twitter.com/";

    static SocialLinks fromEnvironment();

    // The addresses tried for a profile, in order: the network's own app, another client app of
    // it, then the mobile web page. Empty for a handle that is not [A-Za-z0-9_]+.
    std::vector<std::string> profileAddresses(const std::string& handle, bool clientFirst) const;

    // Opens the first address the system can open; the web page last, without asking.
    void openProfile(const std::string& handle, bool clientFirst) const;

    static bool isHttps(const std::string& link);
    static bool isHandle(const std::string& handle);
};
