/*
 * Turns text from a JSON file and from the process environment into checked hosts and keys. load
 * starts from the defaults and walks kEntries twice, first for the file and then for the
 * environment, handing each value it finds to apply, so the later pass overwrites the earlier one.
 * Hosts are checked by normalizedHost and keys by isKeyText. A value that fails its check leaves
 * the field empty; it does not fall back to what the field held before.
 */
#include "packages/rates/KTRateServiceSettings.hpp"

#include <cctype>
#include <cstdlib>
#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "platform/foundation/Console.hpp"
#include "platform/foundation/Files.hpp"

namespace {

bool isKeyText(std::string_view text) {
    for (unsigned char c : text) {
        if (!(std::isalnum(c) || c == '-' || c == '_')) return false;
    }
    return true;
}

void applyHost(std::string& field, std::string_view value, const char* name) {
    std::string host = KTRateServiceSettings::normalizedHost(value);
    if (host.empty() && !value.empty()) {
        foundation::console::print(std::string("Rate services: ignoring the host setting ") + name +
                                   " (https, or http on a loopback address only)");
    }
    field = host;
}

// The message names the setting but not its text, so a mistyped key does not end up on the
// console. Empty text passes isKeyText and clears the field silently.
void applyKey(std::string& field, std::string_view value, const char* name) {
    if (!isKeyText(value)) {
        foundation::console::print(std::string("Rate services: ignoring the key setting ") + name +
                                   " (letters, digits, '-' and '_' only)");
        field.clear();
        return;
    }
    field = std::string(value);
}

struct Entry {
    const char* fileKey;
    const char* environment;
    std::string KTRateServiceSettings::*field;
    bool isHost;
};

// Both passes of load run over this table, so a new setting is read only once it has a row here.
// fileKey is also the name printed on refusal, even when the value came from the environment.
constexpr Entry kEntries[] = {
    {"ownServerHost", "VARNEL_RATES_HOST", &KTRateServiceSettings::ownServerHost, true},
    {"openexchangeHost", "VARNEL_OPENEXCHANGE_HOST", &KTRateServiceSettings::openexchangeHost, true},
    {"apilayerHost", "VARNEL_APILAYER_HOST", &KTRateServiceSettings::apilayerHost, true},
    {"fastforexHost", "VARNEL_FASTFOREX_HOST", &KTRateServiceSettings::fastforexHost, true},
    {"openexchangeAppId", "VARNEL_OPENEXCHANGE_APP_ID", &KTRateServiceSettings::openexchangeAppId, false},
    {"apilayerKey", "VARNEL_APILAYER_KEY", &KTRateServiceSettings::apilayerKey, false},
    {"fastforexKey", "VARNEL_FASTFOREX_KEY", &KTRateServiceSettings::fastforexKey, false},
};

void apply(KTRateServiceSettings& settings, const Entry& entry, std::string_view value) {
    if (entry.isHost) {
        applyHost(settings.*entry.field, value, entry.fileKey);
    } else {
        applyKey(settings.*entry.field, value, entry.fileKey);
    }
}

} // namespace

std::filesystem::path KTRateServiceSettings::defaultFile() {
    return foundation::paths::dataHome() / "rate-services.json";
}

KTRateServiceSettings KTRateServiceSettings::load() {
    return load(defaultFile());
}

KTRateServiceSettings KTRateServiceSettings::load(const std::filesystem::path& file) {
    KTRateServiceSettings settings;
    struct stat info {};
    if (::stat(file.c_str(), &info) == 0) {
        // Any permission bit for group or others refuses the file, not just the read bits: 0640
        // leaves 0040 under this mask, 0600 leaves 0.
        if (info.st_mode & (S_IRWXG | S_IRWXO)) {
            foundation::console::print("Rate services: " + file.string() +
                                       " is readable by others; it is not used (chmod 600 it)");
        } else if (auto bytes = foundation::files::read(file); bytes.isFailure()) {
            foundation::console::print("Rate services: cannot read " + file.string() + ": " +
                                       bytes.error().message());
        } else {
            // With exceptions off, malformed text yields a discarded value, which is not an
            // object, so the next check covers bad syntax as well as arrays and scalars.
            auto json = nlohmann::json::parse(bytes.value(), nullptr, false);
            if (!json.is_object()) {
                foundation::console::print("Rate services: " + file.string() +
                                           " is not a JSON object; it is not used");
            } else {
                for (const auto& entry : kEntries) {
                    auto it = json.find(entry.fileKey);
                    if (it != json.end() && it->is_string()) apply(settings, entry, it->get<std::string>());
                }
            }
        }
    }
    for (const auto& entry : kEntries) {
        // A variable that is set but empty is not null here, so it reaches apply and clears what
        // the file or the default gave.
        if (const char* value = std::getenv(entry.environment)) apply(settings, entry, value);
    }
    return settings;
}

bool KTRateServiceSettings::isLoopbackHost(std::string_view name) {
    if (name == "localhost" || name == "[::1]") return true;
    if (name.rfind("127.", 0) != 0) return false;
    for (char c : name) {
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.')) return false;
    }
    return true;
}

std::string KTRateServiceSettings::normalizedHost(std::string_view host) {
    std::string_view rest;
    bool https = false;
    if (host.rfind("https://", 0) == 0) {
        https = true;
        rest = host.substr(8);
    } else if (host.rfind("http://", 0) == 0) {
        rest = host.substr(7);
    } else {
        return {};
    }
    auto slash = rest.find('/');
    std::string_view authority = rest.substr(0, slash);
    std::string_view path = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
    // name[:port], or [::1][:port]
    std::string_view name = authority;
    std::string_view port;
    if (!authority.empty() && authority.front() == '[') {
        auto close = authority.find(']');
        if (close == std::string_view::npos) return {};
        name = authority.substr(0, close + 1);
        port = authority.substr(close + 1);
    } else if (auto colon = authority.find(':'); colon != std::string_view::npos) {
        name = authority.substr(0, colon);
        port = authority.substr(colon);
    }
    if (name.empty()) return {};
    if (name.front() != '[') {
        for (unsigned char c : name) {
            if (!(std::isalnum(c) || c == '.' || c == '-')) return {};
        }
    } else if (name != "[::1]") {
        return {};
    }
    if (!port.empty()) {
        // The size includes the colon, so one to five digits pass and a bare ":" does not.
        if (port.size() < 2 || port.size() > 6 || port.front() != ':') return {};
        for (unsigned char c : port.substr(1)) {
            if (!std::isdigit(c)) return {};
        }
    }
    for (unsigned char c : path) {
        if (!(std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~')) return {};
    }
    if (!https && !isLoopbackHost(name)) return {};
    std::string out(host.substr(0, host.size()));
    while (!out.empty() && out.back() == '/')
        out.pop_back();
    return out;
}
