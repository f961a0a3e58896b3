/*
 * Turns a host and path into the per-site settings key, checking the first path component against
 * a set of ICU language codes built once on first use.
 */
#include "extensions/web-page/SiteKey.hpp"

#include <set>
#include <vector>

#include <unicode/uloc.h>

bool isISOLanguageCode(std::string_view code) {
    // The transparent comparator std::less<> lets contains() take a string_view without building a
    // string.
    static const std::set<std::string, std::less<>> codes = [] {
        std::set<std::string, std::less<>> all;
        for (const char* const* c = uloc_getISOLanguages(); *c != nullptr; ++c)
            all.emplace(*c);
        return all;
    }();
    return codes.contains(code);
}

std::string siteKey(std::string_view host, std::string_view path) {
    std::string key(host);
    if (key.starts_with("www.")) key.erase(0, 4);
    std::vector<std::string_view> components;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        if (end > start) components.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    // Empty components were skipped above, so //de//x counts as de and x.
    if (components.size() >= 2 && isISOLanguageCode(components.front())) {
        key += '/';
        key += components.front();
    }
    return key;
}
