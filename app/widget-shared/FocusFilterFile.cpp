#include "app/widget-shared/FocusFilterFile.hpp"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include <nlohmann/json.hpp>

#include "app/widget-shared/AppIntentThemeMode.hpp"
#include "app/widget-shared/CurrencyQuery.hpp"

namespace {

// A file of a few dozen bytes; anything much larger is not ours.
constexpr std::uintmax_t maximumFileSize = 4096;

} // namespace

std::filesystem::path FocusFilterFile::defaultPath() {
    if (const char* home = std::getenv("VARNEL_HOME"); home && *home)
        return std::filesystem::path(home) / "config" / "focus-filter.json";
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        return std::filesystem::path(config) / "varnel" / "focus-filter.json";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home ? home : "/") / ".config" / "varnel" / "focus-filter.json";
}

VarnelFocusFilter FocusFilterFile::read() const {
    std::error_code error;
    auto status = std::filesystem::status(file_, error);
    if (status.type() == std::filesystem::file_type::not_found) return {};
    if (error || status.type() != std::filesystem::file_type::regular)
        throw std::runtime_error("focus filter: " + file_.string() + " is no readable file");
    if (std::filesystem::file_size(file_, error) > maximumFileSize || error)
        throw std::runtime_error("focus filter: " + file_.string() + " is too large");
    std::ifstream in(file_);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) throw std::runtime_error("focus filter: cannot read " + file_.string());
    auto json = nlohmann::json::parse(text.str(), nullptr, false);
    if (json.is_discarded() || !json.is_object())
        throw std::runtime_error("focus filter: " + file_.string() + " is no JSON object");

    VarnelFocusFilter filter;
    if (auto theme = json.find("themeMode"); theme != json.end() && !theme->is_null()) {
        const std::string mode = theme->is_string() ? theme->get<std::string>() : "";
        // The theme's raw values, and "default" as earlier files wrote it.
        auto known = app_intent_theme_mode::fromRawValue(mode);
        if (!known && mode == "default") known = AppIntentThemeMode::varnelDefault;
        if (!known) throw std::runtime_error("focus filter: unknown themeMode");
        filter.themeMode = *known;
    }
    const CurrencyQuery query(catalog_);
    auto currency = [&](const char* name) -> std::optional<CurrencyEntity> {
        auto field = json.find(name);
        if (field == json.end() || field->is_null()) return std::nullopt;
        auto found =
            field->is_string() ? query.entities({field->get<std::string>()}) : std::vector<CurrencyEntity>{};
        if (found.empty())
            throw std::runtime_error(std::string("focus filter: ") + name + " is no currency code");
        return found.front();
    };
    filter.fromCurrency = currency("fromCurrency");
    filter.toCurrency = currency("toCurrency");
    return filter;
}
