#pragma once
// The key of every per-site setting: the host without "www.", plus the first path component when
// it is a language code and more of the path follows (example.com/de for /de/shop).
#include <string>
#include <string_view>

// Host names and keys longer than this are not kept as settings.
inline constexpr std::size_t kMaximumSiteKeyLength = 300;

// Only a leading "www." label is removed ("awww.example.com" stays as it is).
std::string siteKey(std::string_view host, std::string_view path);
// ICU's ISO 639 language codes, compared exactly.
bool isISOLanguageCode(std::string_view code);
