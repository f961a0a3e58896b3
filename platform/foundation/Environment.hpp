#pragma once
// The environment a program reads its locations from, settled once at its start.
#include <filesystem>
#include <optional>

namespace foundation {

// Called first thing in main, before any thread starts (it sets variables). A location variable
// (VARNEL_HOME, VARNEL_SYNC_FOLDER, XDG_DATA_HOME, XDG_CACHE_HOME, ...) holding a relative path is
// made absolute against the working directory, so every part of the program, and every program it
// starts, reads the same folders; an unset HOME becomes the home of the user's passwd entry.
void prepareEnvironment();

// The user's home folder: $HOME when it is an absolute path, else the one of the user's passwd
// entry; none when neither names one.
std::optional<std::filesystem::path> userHome();

} // namespace foundation
