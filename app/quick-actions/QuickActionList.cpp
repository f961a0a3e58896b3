/*
 * Changes the quick-action list in pure functions that take the list by value and return the
 * result; the stored variants wrap them in one read and one whole write of the settings. Entries
 * are matched by their full text, so the caller passes the code exactly as it was when opened.
 */
#include "app/quick-actions/QuickActionList.hpp"

#include <algorithm>

#include "app/preferences/UserDefaultsManager.hpp"
#include "app/quick-actions/QuickActionCode.hpp"

std::vector<std::string> QuickActionList::add(std::vector<std::string> list, const std::string& code) {
    list.push_back(code);
    return list;
}

std::vector<std::string> QuickActionList::replace(std::vector<std::string> list, std::string_view opened,
                                                  const std::string& code) {
    // With equal entries only the first changes: replacing "a" by "c" in a, b, a gives c, b, a.
    auto it = std::find(list.begin(), list.end(), opened);
    if (it != list.end()) *it = code;
    return list;
}

std::vector<std::string> QuickActionList::remove(std::vector<std::string> list, std::string_view opened) {
    auto it = std::find(list.begin(), list.end(), opened);
    if (it != list.end()) list.erase(it);
    return list;
}

std::vector<std::string> QuickActionList::move(std::vector<std::string> list, std::size_t from,
                                               std::size_t to) {
    // On an empty list every index is out of range, so this also covers that case.
    if (from >= list.size() || to >= list.size()) return list;
    std::string code = std::move(list[from]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(from));
    // `to` is the final index, counted after the removal: moving 0 to 2 in a, b, c, d leaves b, c,
    // d and then gives b, c, a, d. The last index equals the shortened list's end, where inserting
    // is still valid.
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(to), std::move(code));
    return list;
}

std::vector<std::string> QuickActionList::ensureCamera(std::vector<std::string> list) {
    if (std::find(list.begin(), list.end(), QuickActionCode::camera) == list.end())
        list.insert(list.begin(), std::string(QuickActionCode::camera));
    return list;
}

void QuickActionList::addStored(UserDefaultsManager& settings, const std::string& code) {
    settings.setStoredQuickActionOrder(add(settings.storedQuickActionOrder(), code));
}

void QuickActionList::replaceStored(UserDefaultsManager& settings, std::string_view opened,
                                    const std::string& code) {
    settings.setStoredQuickActionOrder(replace(settings.storedQuickActionOrder(), opened, code));
}

void QuickActionList::removeStored(UserDefaultsManager& settings, std::string_view opened) {
    settings.setStoredQuickActionOrder(remove(settings.storedQuickActionOrder(), opened));
}

void QuickActionList::moveStored(UserDefaultsManager& settings, std::size_t from, std::size_t to) {
    settings.setStoredQuickActionOrder(move(settings.storedQuickActionOrder(), from, to));
}

void QuickActionList::ensureCameraStored(UserDefaultsManager& settings) {
    auto list = settings.storedQuickActionOrder();
    // Returning here spares a settings write when nothing would change.
    if (std::find(list.begin(), list.end(), QuickActionCode::camera) != list.end()) return;
    settings.setStoredQuickActionOrder(ensureCamera(std::move(list)));
}
