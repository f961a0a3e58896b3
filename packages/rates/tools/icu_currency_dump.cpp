// Prints what ICU (CLDR) knows about regions and currencies as one JSON object on standard output,
// for generate_bundle.py: available locales, each region's likely locale and tender currencies, and
// each currency's names and signs. Usage: icu_currency_dump <unix-ms-now> <unix-ms-past> CODE...
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include <unicode/uclean.h>
#include <unicode/ucurr.h>
#include <unicode/udata.h>
#include <unicode/uenum.h>
#include <unicode/uloc.h>
#include <unicode/unistr.h>
#include <unicode/ures.h>

namespace {

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
            out += buffer;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string utf8(const UChar* text, int32_t length) {
    std::string out;
    icu::UnicodeString(text, length).toUTF8String(out);
    return out;
}

// Gives an empty string when ICU reports a failure. For a currency it has no data for, ICU hands
// back the code itself, possibly as a pointer into ucode, so the text is copied to UTF-8 while
// ucode is still alive.
std::string currencyName(const std::string& code, const char* locale, UCurrNameStyle style) {
    icu::UnicodeString ucode(code.c_str(), "US-ASCII");
    UErrorCode status = U_ZERO_ERROR;
    UBool isChoice = false;
    int32_t length = 0;
    const UChar* name =
        ucurr_getName(ucode.getTerminatedBuffer(), locale, style, &isChoice, &length, &status);
    if (U_FAILURE(status) || !name) return "";
    return utf8(name, length);
}

// A date of the currency map: two 32-bit halves of the milliseconds since 1970.
double mapDate(UResourceBundle* entry, const char* key, double otherwise) {
    // A missing or malformed field leaves the caller's default in place, which is how an
    // open-ended period is expressed.
    UErrorCode status = U_ZERO_ERROR;
    UResourceBundle* field = ures_getByKey(entry, key, nullptr, &status);
    double result = otherwise;
    if (U_SUCCESS(status)) {
        int32_t length = 0;
        const int32_t* halves = ures_getIntVector(field, &length, &status);
        if (U_SUCCESS(status) && length == 2) {
            // The low half goes through uint32_t so that its top bit is not sign-extended over the
            // high half: {1, -1} gives 8589934591, where a plain widening would give -1.
            const int64_t ms = (static_cast<int64_t>(halves[0]) << 32) | static_cast<uint32_t>(halves[1]);
            result = static_cast<double>(ms);
        }
    }
    ures_close(field);
    return result;
}

// The tender currencies of a region on a date, from CLDR's currency map (ICU 72's
// ucurr_forLocaleAndDate crashes here, so the map is read directly).
std::vector<std::string> tenderCurrencies(UResourceBundle* currencyMap, const std::string& region,
                                          UDate date) {
    std::vector<std::string> codes;
    UErrorCode status = U_ZERO_ERROR;
    UResourceBundle* entries = ures_getByKey(currencyMap, region.c_str(), nullptr, &status);
    // The status is tested before the size, so a region without an entry in the map yields an
    // empty list.
    for (int32_t i = 0; U_SUCCESS(status) && i < ures_getSize(entries); ++i) {
        UErrorCode s = U_ZERO_ERROR;
        UResourceBundle* entry = ures_getByIndex(entries, i, nullptr, &s);
        UResourceBundle* id = ures_getByKey(entry, "id", nullptr, &s);
        UResourceBundle* tender = ures_getByKey(entry, "tender", nullptr, &s);
        // An entry counts as tender unless it says "false" outright; a missing field leaves s
        // failed and this value true.
        bool isTender = true;
        if (U_SUCCESS(s)) {
            int32_t length = 0;
            const UChar* text = ures_getString(tender, &length, &s);
            isTender = !(U_SUCCESS(s) && utf8(text, length) == "false");
        }
        // A fresh status is needed because s is already failed when "tender" is missing, and ICU
        // calls do nothing when given a failed status.
        UErrorCode idStatus = U_ZERO_ERROR;
        int32_t length = 0;
        const UChar* code = ures_getString(id, &length, &idStatus);
        // The defaults lie far outside real dates, so a missing "from" means since ever and a
        // missing "to" means still in use.
        const double from = mapDate(entry, "from", -1e300);
        const double to = mapDate(entry, "to", 1e300);
        // The period includes its start and excludes its end: with from 1000 and to 2000, date
        // 1000 matches and date 2000 does not.
        if (U_SUCCESS(idStatus) && isTender && from <= date && date < to) codes.push_back(utf8(code, length));
        ures_close(tender);
        ures_close(id);
        ures_close(entry);
    }
    ures_close(entries);
    return codes;
}

// Asks ICU to fill in language and script for a region alone: "US" is sent as "und_US" and comes
// back as "en_Latn_US". A failure gives an empty string, which the symbol loop in main skips.
std::string likely(const std::string& region) {
    char out[ULOC_FULLNAME_CAPACITY] = {};
    UErrorCode status = U_ZERO_ERROR;
    uloc_addLikelySubtags(("und_" + region).c_str(), out, sizeof out, &status);
    return U_SUCCESS(status) ? out : "";
}

void printList(const std::vector<std::string>& list) {
    std::printf("[");
    for (size_t i = 0; i < list.size(); ++i)
        std::printf("%s%s", i ? "," : "", quoted(list[i]).c_str());
    std::printf("]");
}

} // namespace

int main(int argc, char** argv) {
    // Both times are required, but the codes may be left out; the currencies object is then empty.
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <unix-ms-now> <unix-ms-past> CODE...\n", argv[0]);
        return 2;
    }
    // UDate is a double of milliseconds since 1970, so the argument needs no scaling. Text that is
    // not a number reads as 0, the start of 1970.
    const UDate now = std::atof(argv[1]);
    const UDate past = std::atof(argv[2]);

    std::printf("{\"available\":");
    std::vector<std::string> available;
    for (int32_t i = 0; i < uloc_countAvailable(); ++i)
        available.push_back(uloc_getAvailable(i));
    printList(available);

    UErrorCode dataStatus = U_ZERO_ERROR;
    UResourceBundle* supplemental = ures_openDirect(U_ICUDATA_NAME "-curr", "supplementalData", &dataStatus);
    // If the first open failed, this call does nothing and keeps the failed status, so one check
    // below covers both.
    UResourceBundle* currencyMap = ures_getByKey(supplemental, "CurrencyMap", nullptr, &dataStatus);
    // The start of the object has already been printed by now, so it is exit status 1 that tells a
    // caller the output is incomplete.
    if (U_FAILURE(dataStatus)) {
        std::fprintf(stderr, "no currency map: %s\n", u_errorName(dataStatus));
        return 1;
    }
    std::printf(",\"regions\":{");
    // Filled while the regions are printed and read again for each currency's local symbols, so
    // the region loop has to run first.
    std::vector<std::pair<std::string, std::set<std::string>>> regionCurrencies; // likely locale → codes
    bool first = true;
    // ICU's country list ends with a null pointer.
    for (const char* const* region = uloc_getISOCountries(); *region; ++region) {
        std::printf("%s%s:{\"likely\":%s,\"now\":", first ? "" : ",", quoted(*region).c_str(),
                    quoted(likely(*region)).c_str());
        printList(tenderCurrencies(currencyMap, *region, now));
        std::printf(",\"past\":");
        printList(tenderCurrencies(currencyMap, *region, past));
        // The set joins both dates without duplicates: a region with HRK in the past and EUR now
        // holds both, so each gets a symbol in that region's locale.
        std::set<std::string> used;
        for (const auto& code : tenderCurrencies(currencyMap, *region, now))
            used.insert(code);
        for (const auto& code : tenderCurrencies(currencyMap, *region, past))
            used.insert(code);
        regionCurrencies.emplace_back(likely(*region), used);
        UErrorCode status = U_ZERO_ERROR;
        UChar uname[128] = {};
        const int32_t length =
            uloc_getDisplayCountry(("und_" + std::string(*region)).c_str(), "en", uname, 128, &status);
        // A name that fails or does not fit the 128 units is printed as an empty string, which
        // keeps the JSON valid.
        std::printf(",\"name\":%s}", quoted(U_SUCCESS(status) ? utf8(uname, length) : "").c_str());
        first = false;
    }
    std::printf("},\"currencies\":{");
    // Codes start at the fourth argument, which is why the comma test compares with 3 and not 0.
    for (int i = 3; i < argc; ++i) {
        const std::string code = argv[i];
        UErrorCode status = U_ZERO_ERROR;
        icu::UnicodeString ucode(code.c_str(), "US-ASCII");
        const int32_t digits = ucurr_getDefaultFractionDigits(ucode.getTerminatedBuffer(), &status);
        // The root and English symbols can differ, as with USD: "US$" in root and "$" in English.
        // Digits is the usual number of decimals (2 for USD, 0 for JPY), or -1 when ICU fails.
        std::printf("%s%s:{\"name\":%s,\"rootSymbol\":%s,\"enSymbol\":%s,\"narrow\":%s,\"digits\":%d,"
                    "\"localSymbols\":{",
                    i > 3 ? "," : "", quoted(code).c_str(),
                    quoted(currencyName(code, "en", UCURR_LONG_NAME)).c_str(),
                    quoted(currencyName(code, "root", UCURR_SYMBOL_NAME)).c_str(),
                    quoted(currencyName(code, "en", UCURR_SYMBOL_NAME)).c_str(),
                    quoted(currencyName(code, "en", UCURR_NARROW_SYMBOL_NAME)).c_str(),
                    U_SUCCESS(status) ? digits : -1);
        bool firstSymbol = true;
        for (const auto& [locale, codes] : regionCurrencies) {
            // Only locales of regions that used the currency on either date are listed; an empty
            // locale would make an empty key.
            if (!codes.count(code) || locale.empty()) continue;
            std::printf("%s%s:%s", firstSymbol ? "" : ",", quoted(locale).c_str(),
                        quoted(currencyName(code, locale.c_str(), UCURR_SYMBOL_NAME)).c_str());
            firstSymbol = false;
        }
        // Closes localSymbols and then the currency; the pair after the loop closes the currencies
        // and the whole object.
        std::printf("}}");
    }
    std::printf("}}\n");
    // The table is closed before the bundle it came from, and u_cleanup comes last because no ICU
    // object may be in use when it runs.
    ures_close(currencyMap);
    ures_close(supplemental);
    u_cleanup();
    return 0;
}
