#pragma once
// Changes of the quick-action list. Each change works on a copy of the list; the settings forms
// read storedQuickActionOrder, change the copy and write the whole list back. Unrecognised entries
// are never removed or repaired; equal entries may occur more than once.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class UserDefaultsManager;

class QuickActionList {
  public:
    QuickActionList() = delete;

    // Appends `code`.
    static std::vector<std::string> add(std::vector<std::string> list, const std::string& code);
    // The first entry equal to `opened` becomes `code`; without one the list stays as it is.
    static std::vector<std::string> replace(std::vector<std::string> list, std::string_view opened,
                                            const std::string& code);
    // Removes the first entry equal to `opened`, if any.
    static std::vector<std::string> remove(std::vector<std::string> list, std::string_view opened);
    // Moves the entry at `from` to `to`; indices outside the list change nothing.
    static std::vector<std::string> move(std::vector<std::string> list, std::size_t from, std::size_t to);
    // Puts "cam" first when no entry equals it.
    static std::vector<std::string> ensureCamera(std::vector<std::string> list);

    // The same changes on the stored list, written back whole (also when unchanged).
    static void addStored(UserDefaultsManager& settings, const std::string& code);
    static void replaceStored(UserDefaultsManager& settings, std::string_view opened,
                              const std::string& code);
    static void removeStored(UserDefaultsManager& settings, std::string_view opened);
    static void moveStored(UserDefaultsManager& settings, std::size_t from, std::size_t to);
    // Writes only when "cam" had to be added.
    static void ensureCameraStored(UserDefaultsManager& settings);
};
