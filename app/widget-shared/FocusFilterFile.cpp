/*
 * Finds, reads, writes and deletes the JSON file that holds the focus filter. Reading goes from
 * text to JSON to a filter whose currencies are looked up with CurrencyQuery, and writing emits
 * the same keys that reading looks for. The failures checked here become a Problem carrying the
 * path and a translated sentence. A filter is returned only once its theme and both currencies
 * have passed, so a caller never gets a half-read one.
 */
#include "app/widget-shared/FocusFilterFile.hpp"

#include <cstdlib>
#include <system_error>

#include <nlohmann/json.hpp>

#include "app/widget-shared/AppIntentThemeMode.hpp"
#include "app/widget-shared/CurrencyQuery.hpp"
#include "platform/foundation/Files.hpp"
#include "platform/foundation/StringFormat.hpp"
#include "platform/foundation/StringTable.hpp"

namespace {

// A file of a few dozen bytes; anything much larger is not ours. The user's own configuration may
// be a link into a dotfiles folder.
constexpr foundation::files::ReadLimit readLimit{4096, true};

// A string comes back without its JSON quotes and anything else as JSON text, so a theme of 5 or
// [] can still be named in the message.
std::string quoted(const nlohmann::json& value) {
    return value.is_string() ? value.get<std::string>() : value.dump();
}

} // namespace

std::filesystem::path FocusFilterFile::defaultPath() {
    // The first variable that is set and not empty wins; an empty one counts as unset and falls
    // through to the next.
    if (const char* home = std::getenv("VARNEL_HOME"); home && *home)
        return std::filesystem::path(home) / "config" / "focus-filter.json";
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        return std::filesystem::path(config) / "varnel" / "focus-filter.json";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home ? home : "/") / ".config" / "varnel" / "focus-filter.json";
}

VarnelFocusFilter FocusFilterFile::read() const {
    auto text = foundation::files::readChecked(file_, readLimit);
    if (text.isFailure()) {
        // Only a missing file means the default filter; other read failures throw, so an
        // unreadable file is not mistaken for no filter.
        if (text.error() == std::errc::no_such_file_or_directory) return {};
        throw Problem(file_, foundation::T("The focus filter file cannot be read."));
    }
    // With exceptions switched off, bad JSON comes back as a discarded value, which the next check
    // turns into a Problem.
    auto json = nlohmann::json::parse(text.value(), nullptr, false);
    if (json.is_discarded() || !json.is_object())
        throw Problem(file_, foundation::T("The focus filter file is not valid JSON."));

    VarnelFocusFilter filter;
    if (auto theme = json.find("themeMode"); theme != json.end() && !theme->is_null()) {
        const std::string mode = theme->is_string() ? theme->get<std::string>() : "";
        // The theme's raw values, and "default" as earlier files wrote it.
        auto known = app_intent_theme_mode::fromRawValue(mode);
        if (!known && mode == "default") known = AppIntentThemeMode::varnelDefault;
        if (!known)
            throw Problem(file_, foundation::formatString(
                                     foundation::T("The focus filter names an unknown theme, “%@”."),
                                     {quoted(*theme)}));
        filter.themeMode = *known;
    }
    const CurrencyQuery query(catalog_);
    // An absent or null field gives no currency. A field that is not a string gives an empty list,
    // so it ends in the same Problem as a code the query does not find.
    auto currency = [&](const char* name) -> std::optional<CurrencyEntity> {
        auto field = json.find(name);
        if (field == json.end() || field->is_null()) return std::nullopt;
        auto found =
            field->is_string() ? query.entities({field->get<std::string>()}) : std::vector<CurrencyEntity>{};
        if (found.empty())
            throw Problem(file_, foundation::formatString(
                                     foundation::T("The focus filter names an unknown currency, “%@”."),
                                     {quoted(*field)}));
        return found.front();
    };
    filter.fromCurrency = currency("fromCurrency");
    filter.toCurrency = currency("toCurrency");
    return filter;
}

void FocusFilterFile::write(const VarnelFocusFilter& filter) const {
    nlohmann::json json{{"themeMode", app_intent_theme_mode::rawValue(filter.themeMode)}};
    // An unset currency leaves its key out, which read() takes as no currency.
    if (filter.fromCurrency) json["fromCurrency"] = filter.fromCurrency->code;
    if (filter.toCurrency) json["toCurrency"] = filter.toCurrency->code;
    // A link (into a dotfiles folder) stays a link: its target is written.
    std::error_code error;
    // symlink_status looks at the link itself, so a link whose target does not exist yet is still
    // recognised.
    const bool link = std::filesystem::is_symlink(std::filesystem::symlink_status(file_, error));
    error.clear(); // a file not there yet is no error
    auto target = file_;
    // A relative target counts from the link's own folder: a link in /a/b to ../c.json is written
    // at /a/b/../c.json. If the link cannot be read, error stays set and the write below is
    // skipped.
    if (link)
        if (auto to = std::filesystem::read_symlink(file_, error); !error)
            target = to.is_absolute() ? to : file_.parent_path() / to;
    const bool written = !error && foundation::paths::ensureDirectory(target.parent_path()) &&
                         foundation::files::writeAtomically(target, json.dump(2) + "\n").isSuccess();
    if (!written) throw Problem(file_, foundation::T("The focus filter could not be saved."));
}

void FocusFilterFile::remove() const {
    std::error_code error;
    // Removing a file that is not there sets no error, so a repeated call succeeds. For a link,
    // the link goes and its target stays.
    std::filesystem::remove(file_, error);
    if (error) throw Problem(file_, foundation::T("The focus filter could not be removed."));
}
