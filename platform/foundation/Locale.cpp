/*
 * Turns locale text in POSIX or ICU spelling into an ICU locale, and answers questions about its
 * parts, currency, separators and display names from ICU's data. The constructor settles one
 * identifier, which equality, the currency table and the ICU calls by name all rely on. The
 * current locale is the pinned one, or else is read from the environment at each call, so a new
 * pin affects later calls but not Locale objects already handed out. The lists of regions and
 * identifiers are built once, at first use.
 */
#include "platform/foundation/Locale.hpp"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <unordered_map>

#include <unicode/dcfmtsym.h>
#include <unicode/ucurr.h>
#include <unicode/uloc.h>
#include <unicode/unistr.h>

#include "platform/foundation/Utf8.hpp"

namespace foundation {
namespace {

// "de_DE.UTF-8@euro" -> "de_DE": the code set and a POSIX modifier go. ICU keywords
// ("en_US@currency=INR") are kept: they choose the locale's currency, calendar, ...
std::string posixToIcu(std::string_view text) {
    // The base ends at the '@' or the '.', whichever comes first; npos is the largest value, so
    // min also holds when either is missing. "de-CH.UTF-8" is cut to "de-CH" and becomes "de_CH";
    // "en_US@currency=INR" is cut to "en_US" and gets its keywords back at the end.
    const auto at = text.find('@');
    std::string_view modifier = at == std::string_view::npos ? std::string_view() : text.substr(at);
    std::string id(text.substr(0, std::min(at, text.find('.'))));
    if (id.empty() || id == "C" || id == "POSIX") return "en_US_POSIX";
    std::replace(id.begin(), id.end(), '-', '_');
    if (modifier.find('=') != std::string_view::npos) id += modifier;
    return id;
}

// Never destroyed: any thread may ask for the current locale until the process ends.
std::mutex& currentLock() {
    static auto* m = new std::mutex;
    return *m;
}
// Touched only with currentLock() held.
std::optional<Locale>& pinned() {
    static auto* l = new std::optional<Locale>;
    return *l;
}

std::optional<std::string> nonEmpty(const char* s) {
    if (!s || !*s) return std::nullopt;
    return std::string(s);
}

} // namespace

// identifier_ is declared before icu_, so the converted text is ready when icu_ is built from it.
// ICU's own name then replaces it, which makes "de-CH" and "de_CH.UTF-8" compare equal; a bogus
// locale keeps the converted text.
Locale::Locale(std::string_view identifier) : identifier_(posixToIcu(identifier)), icu_(identifier_.c_str()) {
    if (!icu_.isBogus()) identifier_ = icu_.getName();
}

std::optional<std::string> Locale::languageCode() const {
    return nonEmpty(icu_.getLanguage());
}
std::optional<std::string> Locale::scriptCode() const {
    return nonEmpty(icu_.getScript());
}
std::optional<std::string> Locale::regionCode() const {
    return nonEmpty(icu_.getCountry());
}

std::optional<std::string> Locale::currencyCode() const {
    // Asked at every amount formatted; ICU's answer for an identifier never changes in a process.
    static std::mutex mutex;
    static std::unordered_map<std::string, std::optional<std::string>> known;
    {
        std::lock_guard guard(mutex);
        if (auto it = known.find(identifier_); it != known.end()) return it->second;
    }
    // ICU is asked with the lock released. Two threads may both look up the same identifier;
    // emplace keeps the first entry and their answers are equal. A missing currency is remembered
    // too.
    std::optional<std::string> code;
    if (regionCode()) {
        UErrorCode status = U_ZERO_ERROR;
        UChar buffer[8] = {};
        int32_t length = ucurr_forLocale(identifier_.c_str(), buffer, 8, &status);
        if (U_SUCCESS(status) && length > 0) code = toUtf8(icu::UnicodeString(buffer, length));
    }
    std::lock_guard guard(mutex);
    // Identifiers may come from outside; the table stays small.
    if (known.size() >= 256) known.clear();
    known.emplace(identifier_, code);
    return code;
}

std::optional<std::string> Locale::localizedStringForRegionCode(std::string_view regionCode) const {
    if (regionCode.empty()) return std::nullopt;
    std::string probe = "und_" + std::string(regionCode);
    icu::Locale region(probe.c_str());
    // The code must come back from ICU unchanged: "us" returns as "US" and is refused.
    if (region.isBogus() || std::string_view(region.getCountry()) != regionCode) return std::nullopt;
    icu::UnicodeString name;
    region.getDisplayCountry(icu_, name);
    std::string text = toUtf8(name);
    // ICU echoes the code back when it has no name for it.
    if (text.empty() || text == regionCode) return std::nullopt;
    return text;
}

std::optional<std::string> Locale::localizedStringForLanguageCode(std::string_view languageCode) const {
    if (languageCode.empty()) return std::nullopt;
    icu::Locale language(std::string(languageCode).c_str());
    icu::UnicodeString name;
    language.getDisplayLanguage(icu_, name);
    std::string text = toUtf8(name);
    if (text.empty() || text == languageCode) return std::nullopt;
    return text;
}

std::optional<std::string> Locale::localizedStringForCurrencyCode(std::string_view currencyCode) const {
    // The next line reads exactly three characters, so the length has to be settled first.
    if (currencyCode.size() != 3) return std::nullopt;
    icu::UnicodeString code(std::string(currencyCode).c_str(), 3, US_INV);
    UErrorCode status = U_ZERO_ERROR;
    UBool isChoice = false;
    int32_t length = 0;
    const UChar* name = ucurr_getName(code.getTerminatedBuffer(), identifier_.c_str(), UCURR_LONG_NAME,
                                      &isChoice, &length, &status);
    if (U_FAILURE(status) || !name) return std::nullopt;
    std::string text = toUtf8(icu::UnicodeString(name, length));
    if (text == currencyCode) return std::nullopt;
    return text;
}

std::string Locale::decimalSeparator() const {
    UErrorCode status = U_ZERO_ERROR;
    icu::DecimalFormatSymbols symbols(icu_, status);
    if (U_FAILURE(status)) return ".";
    return toUtf8(symbols.getSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol));
}

std::string Locale::groupingSeparator() const {
    UErrorCode status = U_ZERO_ERROR;
    icu::DecimalFormatSymbols symbols(icu_, status);
    if (U_FAILURE(status)) return ",";
    return toUtf8(symbols.getSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol));
}

Locale Locale::current() {
    {
        std::lock_guard guard(currentLock());
        if (pinned()) return *pinned();
    }
    // The first variable that is set and not empty wins: with LC_ALL empty,
    // LC_MONETARY=de_CH.UTF-8 and LANG=en_US.UTF-8 the result is de_CH.
    for (const char* name : {"LC_ALL", "LC_MONETARY", "LC_NUMERIC", "LANG"}) {
        if (const char* value = std::getenv(name); value && *value) return Locale(value);
    }
    return Locale("en_US_POSIX");
}

void Locale::setCurrent(std::optional<Locale> locale) {
    std::lock_guard guard(currentLock());
    pinned() = std::move(locale);
}

const std::vector<std::string>& Locale::isoRegionCodes() {
    static const std::vector<std::string> codes = [] {
        std::vector<std::string> out;
        for (const char* const* c = uloc_getISOCountries(); *c; ++c)
            out.emplace_back(*c);
        return out;
    }();
    return codes;
}

const std::vector<std::string>& Locale::availableIdentifiers() {
    // ICU 72 lacks many "en_<region>" identifiers the platform has; add those whose currency resolves.
    static const std::vector<std::string> identifiers = [] {
        std::vector<std::string> out;
        for (int32_t i = 0, n = uloc_countAvailable(); i < n; ++i)
            out.emplace_back(uloc_getAvailable(i));
        for (const auto& region : isoRegionCodes()) {
            std::string id = "en_" + region;
            if (Locale(id).currencyCode()) out.push_back(id);
        }
        // isAvailableIdentifier searches by halves and needs this order; unique needs it as well,
        // to drop regions such as "en_US" that come from both loops.
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return out;
    }();
    return identifiers;
}

// Compares the exact spelling, without the constructor's conversion: "de-CH" is not found even
// where "de_CH" is.
bool Locale::isAvailableIdentifier(std::string_view identifier) {
    const auto& ids = availableIdentifiers();
    return std::binary_search(ids.begin(), ids.end(), identifier);
}

} // namespace foundation
