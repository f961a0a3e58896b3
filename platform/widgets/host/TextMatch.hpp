#pragma once
// How the host's command line and window match what a user typed against a choice's name.
#include <algorithm>
#include <cctype>
#include <string>

namespace widgets {

// The same text apart from the case of ASCII letters ("eur → jpy" names "EUR → JPY").
inline bool sameText(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace widgets
