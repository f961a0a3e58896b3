#pragma once
// The focus filter as a small settings file, written by the desktop's focus-mode tooling or by
// hand:
//   {"themeMode": "varnelDefault" | "dark" | "light", "fromCurrency": "EUR", "toCurrency": "JPY"}
// (the theme's raw values; "default" is read as "varnelDefault").
// A missing file is the default filter (the user's own theme and currencies). A file that does
// not parse, an unknown theme or a currency outside the catalog throws std::runtime_error, so a
// reader keeps what it had. The app's shell and the widget programs read the same file.
#include <filesystem>

#include "app/widget-shared/VarnelFocusFilter.hpp"

class KTCurrencyManager;

class FocusFilterFile {
  public:
    explicit FocusFilterFile(std::filesystem::path file = defaultPath(),
                             const KTCurrencyManager* catalog = nullptr)
        : file_(std::move(file)), catalog_(catalog) {}

    const std::filesystem::path& file() const { return file_; }
    // The filter the file holds now.
    VarnelFocusFilter read() const;

    // <VARNEL_HOME>/config/focus-filter.json when VARNEL_HOME is set (a profile of its own), else
    // $XDG_CONFIG_HOME/varnel/focus-filter.json, else ~/.config/varnel/focus-filter.json.
    static std::filesystem::path defaultPath();

  private:
    std::filesystem::path file_;
    const KTCurrencyManager* catalog_;
};
