#pragma once
// The signal that asks every widget to reload its timelines: a counter in this process and a stamp
// file in the app-group container, rewritten on every reload, that the widget host watches.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>

namespace widgets {

class WidgetCenter {
  public:
    static WidgetCenter& shared();

    // Counts the reload and rewrites the stamp file (the count and the time). Any thread.
    void reloadAllTimelines();
    std::uint64_t reloadCount() const { return count_.load(); }

    // <app-group container>/Library/Widgets/reload-all-timelines.stamp
    static std::filesystem::path stampFile();

  private:
    std::atomic<std::uint64_t> count_{0};
};

} // namespace widgets
