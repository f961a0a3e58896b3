#pragma once
// The focus filter read from a small settings file, written by the desktop's focus-mode tooling or
// by hand:
//   {"themeMode": "default" | "dark" | "light", "fromCurrency": "EUR", "toCurrency": "JPY"}
// A missing file is the default filter (the user's own theme and currencies). A file that does not
// parse, an unknown theme or a currency outside the catalog throws, so nothing is written.
#include <filesystem>

#include "app/shell/FocusFilterProvider.hpp"

class FileFocusFilterProvider : public FocusFilterProvider {
  public:
    explicit FileFocusFilterProvider(std::filesystem::path file = defaultFile()) : file_(std::move(file)) {}
    VarnelFocusFilter current() override;
    const std::filesystem::path& file() const { return file_; }

    // <VARNEL_HOME>/config/focus-filter.json when VARNEL_HOME is set (a profile of its own), else
    // $XDG_CONFIG_HOME/varnel/focus-filter.json, else ~/.config/varnel/focus-filter.json.
    static std::filesystem::path defaultFile();

  private:
    std::filesystem::path file_;
};
