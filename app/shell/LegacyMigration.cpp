/*
 * Moves bookmarks, settings and tape items from old defaults keys into the current database and
 * settings. Records are converted first and stored in one call; entries that cannot be read are
 * copied to a backup key, and only then is the old key removed. An old key that is gone marks its
 * step as done, so later runs skip it and do not overwrite newer choices. Bookmarks and settings
 * come from the app group's defaults, tape items from the standard ones.
 */
#include "app/shell/LegacyMigration.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/preferences/SettingsKeys.hpp"
#include "app/preferences/ThemeManager.hpp"
#include "app/preferences/UpdateFrequency.hpp"
#include "app/shell/LegacyRecordReader.hpp"
#include "platform/foundation/Date.hpp"

namespace {

using foundation::PropertyValue;

// A stored Boolean; a stored number 0 or 1 counts as one.
std::optional<bool> storedBool(const foundation::Defaults& store, std::string_view key) {
    // Values such as 2 or a string give none, and the callers then leave both the old key and the
    // current setting untouched.
    const auto v = store.objectForKey(key);
    if (!v) return std::nullopt;
    if (v->isBool()) return *v->boolValue();
    if (v->isInteger() || v->isReal()) {
        const double n = *v->doubleValue();
        if (n == 0 || n == 1) return n == 1;
    }
    return std::nullopt;
}

// The three shortest old intervals all become fifteen minutes. Matching is exact, including case,
// and unknown text gives none.
std::optional<UpdateFrequency> oldUpdateFrequency(const std::string& text) {
    if (text == "Manually") return UpdateFrequency::manually;
    if (text == "oneMinute" || text == "fiveMinutes" || text == "fifteenMinutes")
        return UpdateFrequency::fifteenMinutes;
    if (text == "oneHour") return UpdateFrequency::oneHour;
    if (text == "EveryDay") return UpdateFrequency::everyDay;
    return std::nullopt;
}

// The numbers are positions in ThemeManager::presetColors(), so reordering that list would change
// which colour an old theme name maps to.
std::optional<std::size_t> oldThemePreset(const std::string& text) {
    if (text == "flatGreenColor") return 0;
    if (text == "flatRedColor") return 3;
    if (text == "flatPurpleColor") return 5;
    if (text == "flatPinkColor") return 6;
    if (text == "flatYellowColor") return 7;
    return std::nullopt;
}

} // namespace

// Adds entries to those already kept under the key and skips equal ones, so a repeated migration
// does not pile up copies. The store is written only if something was added.
void LegacyMigration::keepUnreadable(foundation::Defaults& store, const char* key,
                                     const foundation::PropertyList& entries) {
    if (entries.empty()) return;
    auto kept = store.arrayForKey(key).value_or(foundation::PropertyList{});
    bool changed = false;
    for (const auto& entry : entries)
        if (std::find(kept.begin(), kept.end(), entry) == kept.end()) {
            kept.push_back(entry);
            changed = true;
        }
    if (changed) store.set(PropertyValue(std::move(kept)), key);
}

void LegacyMigration::migrateLegacyData() {
    migrateBookmarks();
    migrateSettings();
}

void LegacyMigration::migrateBookmarks() {
    auto& group = settings_.appGroupDefaults();
    const auto old = group.arrayForKey("Bookmark");
    if (!old) return;
    // One entry that is not a list stops the whole step before anything is stored, and the old key
    // stays as it was.
    if (!std::all_of(old->begin(), old->end(), [](const PropertyValue& v) { return v.isList(); })) return;
    // Taken once, so the reader gets the same moment for all records of this run.
    const auto now = foundation::Date::now();
    std::vector<QuondelTapeItem> records;
    foundation::PropertyList unreadable;
    for (std::size_t i = 0; i < old->size(); ++i) {
        if (auto record = LegacyRecordReader::bookmark((*old)[i], i, now))
            records.push_back(std::move(*record));
        else
            unreadable.push_back((*old)[i]);
    }
    if (!store_.addNewItems(records)) return; // the key stays for the next launch
    // The backup must be written before the old key is removed, or the unreadable entries would be
    // lost.
    keepUnreadable(group, bookmarkBackupKey, unreadable);
    group.removeObjectForKey("Bookmark");
}

// Each setting is handled on its own: a missing key skips its block and leaves the current value
// alone. The new value is written before the old key goes, so an interruption between the two only
// repeats the copy.
void LegacyMigration::migrateSettings() {
    auto& group = settings_.appGroupDefaults();
    if (auto favourites = group.stringArrayForKey("FavCurrencyArray")) {
        settings_.setStringArray(*favourites, SettingsKey::favouriteCurrencies);
        group.removeObjectForKey("FavCurrencyArray");
    }
    if (auto code = group.stringForKey("baseCurrencyCode")) {
        settings_.setString(*code, SettingsKey::inputCurrencyCode);
        group.removeObjectForKey("baseCurrencyCode");
    }
    if (auto code = group.stringForKey("convertCurrencyCode")) {
        settings_.setString(*code, SettingsKey::outputCurrencyCode);
        group.removeObjectForKey("convertCurrencyCode");
    }
    if (auto denominations = group.stringArrayForKey("DenominationArray")) {
        // The list 1, 2, 3 is not carried over; its key is removed and the current denominations
        // stay in force.
        if (*denominations != std::vector<std::string>{"1", "2", "3"})
            group.setStringArray(*denominations, SettingsKey::denominationArray);
        group.removeObjectForKey("DenominationArray");
    }
    if (auto bottom = storedBool(group, "switchInputRow")) {
        settings_.setIsInputAtBottom(*bottom);
        group.removeObjectForKey("switchInputRow");
    }
    if (auto frequency = group.stringForKey("UpdateFrequency")) {
        // Text without a counterpart writes nothing, yet its key is still removed, so the current
        // frequency remains.
        if (auto mapped = oldUpdateFrequency(*frequency))
            settings_.setString(rawValue(*mapped), SettingsKey::updateFrequencySelected);
        group.removeObjectForKey("UpdateFrequency");
    }
    if (auto light = storedBool(group, "ThemeShade")) {
        // True means light and is stored as mode 1, false as mode 0.
        settings_.setThemeModeSelected(*light ? 1 : 0);
        group.removeObjectForKey("ThemeShade");
    }
    if (auto follow = storedBool(group, "SettingsAutoShade")) {
        // Written to both the group and the standard defaults, so the two stores agree on this
        // setting.
        group.setBool(*follow, SettingsKey::followSystemDarkModeEnabled);
        settings_.standardDefaults().setBool(*follow, SettingsKey::followSystemDarkModeEnabled);
        group.removeObjectForKey("SettingsAutoShade");
    }
    if (auto theme = group.stringForKey("Theme")) {
        const auto& presets = ThemeManager::presetColors();
        // The bounds check guards the lookup should the preset list be shorter than the old
        // indices: "flatRedColor" needs at least four entries. Otherwise the current colour stays.
        if (auto preset = oldThemePreset(*theme); preset && *preset < presets.size())
            settings_.setThemeColorSelected(presets[*preset]);
        group.removeObjectForKey("Theme");
    }
}

// Expects a dictionary whose values are lists of dictionaries. The outer keys are not used; the
// entries of all lists end up in one batch.
void LegacyMigration::migrateLegacyTapeItems() {
    auto& standard = settings_.standardDefaults();
    const auto old = standard.objectForKey("tapeItem");
    if (!old) return;
    const auto* outer = old->dictionary();
    if (!outer) return;
    // Checks the whole structure before converting anything. The second loop depends on this when
    // it dereferences inner.list() without a test.
    for (const auto& [key, inner] : *outer) {
        const auto* list = inner.list();
        if (!list ||
            !std::all_of(list->begin(), list->end(), [](const PropertyValue& v) { return v.isDictionary(); }))
            return;
    }
    const auto now = foundation::Date::now();
    std::vector<QuondelTapeItem> records;
    foundation::PropertyList unreadable;
    for (const auto& [key, inner] : *outer)
        for (const auto& entry : *inner.list()) {
            if (auto record = LegacyRecordReader::tapeItem(entry, now))
                records.push_back(std::move(*record));
            else
                unreadable.push_back(entry);
        }
    // If storing fails, the old key stays, so a later call can try again.
    if (!store_.addNewItems(records)) return;
    keepUnreadable(standard, tapeItemBackupKey, unreadable);
    standard.removeObjectForKey("tapeItem");
}

// Runs the bookmark and settings steps on the shared managers; tape items need the separate call
// below.
void migrateLegacyData() {
    LegacyMigration(UserDefaultsManager::shared(), QuondelDBManager::shared()).migrateLegacyData();
}

void migrateLegacyTapeItems() {
    LegacyMigration(UserDefaultsManager::shared(), QuondelDBManager::shared()).migrateLegacyTapeItems();
}
