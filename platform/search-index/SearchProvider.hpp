#pragma once
// The search index served to the desktop's search: the org.gnome.Shell.SearchProvider2 interface
// under the name `busName` on the message bus. A search matches every term (FTSSearchIndex), best
// first; a result shows the entry's title and its description; activating a result hands its
// identifier to `activate`, and launching the search hands over to `launch` (the provider only
// reads the index: opening things is the app's business). Identifiers the index does not hold
// are neither described nor activated.
//
// Threading: the provider talks to the bus on a thread of its own with a GLib main context of its
// own; `activate` and `launch` run there. It ends when its bus goes away, when another takes its
// name, or after `idleSeconds` without a call; the destructor stops it and joins the thread.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/desktop/BusThread.hpp"

namespace search_index {

class SearchProvider {
  public:
    static constexpr const char* busName = "com.halvenworks.quondel.SearchProvider";
    static constexpr const char* objectPath = "/com/halvenworks/quondel/SearchProvider";
    static constexpr const char* interfaceName = "org.gnome.Shell.SearchProvider2";

    struct Options {
        // The bus to serve on; empty: starterBusAddress().
        std::string busAddress;
        // The index to read; empty: FTSSearchIndex::defaultFile(). A missing file has no entries
        // (the provider never makes one).
        std::filesystem::path indexFile;
        std::function<void(const std::string& identifier)> activate;
        std::function<void()> launch;
        // 0: never ends by itself.
        double idleSeconds = 0;
        std::size_t maximumResults = 20;
    };

    explicit SearchProvider(Options options);
    ~SearchProvider();
    SearchProvider(const SearchProvider&) = delete;
    SearchProvider& operator=(const SearchProvider&) = delete;

    // Waits until the name is owned (true) or the provider has ended (false), at most `seconds`.
    bool waitUntilServing(double seconds);
    // Waits until the provider has ended.
    void waitUntilEnded();

    // The bus that started this program (DBUS_STARTER_ADDRESS), else the session bus
    // (DBUS_SESSION_BUS_ADDRESS, else the user's bus socket in XDG_RUNTIME_DIR); none starts one.
    static std::optional<std::string> starterBusAddress();
    // "<letters and digits>?<uuid>": the form of the app's identifiers.
    static bool isEntryIdentifier(std::string_view identifier);

    struct State;

  private:
    desktop::BusThread thread_;
    std::unique_ptr<State> state_;
};

} // namespace search_index
