#pragma once
// The focus filter as a small settings file, written by the widget host's focus-filter settings,
// the desktop's focus-mode tooling or by hand:
//   {"themeMode": "varnelDefault" | "dark" | "light", "fromCurrency": "EUR", "toCurrency": "JPY"}
// (the theme's raw values; "default" is read as "varnelDefault").
// A missing file is the default filter (the user's own theme and currencies). A file that cannot
// be read, does not parse, names an unknown theme or a currency outside the catalog throws a
// Problem, so a reader keeps what it had. The app's shell and the widget programs read the same
// file.
#include <filesystem>
#include <stdexcept>
#include <string>

#include "app/widget-shared/VarnelFocusFilter.hpp"

class KTCurrencyManager;

class FocusFilterFile {
  public:
    // Why the file cannot be used: what() names the file for the console; reason() is the
    // sentence shown to the user.
    class Problem : public std::runtime_error {
      public:
        Problem(const std::filesystem::path& file, std::string reason)
            : std::runtime_error("focus filter: " + file.string() + ": " + reason),
              reason_(std::move(reason)) {}
        const std::string& reason() const { return reason_; }

      private:
        std::string reason_;
    };

    explicit FocusFilterFile(std::filesystem::path file = defaultPath(),
                             const KTCurrencyManager* catalog = nullptr)
        : file_(std::move(file)), catalog_(catalog) {}

    const std::filesystem::path& file() const { return file_; }
    // The filter the file holds now.
    VarnelFocusFilter read() const;
    // Stores the filter (atomically, readable by the user alone); a Problem when it cannot.
    void write(const VarnelFocusFilter& filter) const;
    // Removes the filter: the user's own theme and currencies again.
    void remove() const;

    // <VARNEL_HOME>/config/focus-filter.json when VARNEL_HOME is set (a profile of its own), else
    // $XDG_CONFIG_HOME/varnel/focus-filter.json, else ~/.config/varnel/focus-filter.json.
    static std::filesystem::path defaultPath();

  private:
    std::filesystem::path file_;
    const KTCurrencyManager* catalog_;
};
