/*
 * Counts each reload in memory, then replaces the stamp file with one line holding that count and
 * the time, so its text differs from one reload to the next. The count rises even when the write
 * fails; the failure is printed and the caller is not told.
 */
#include "platform/widgets/WidgetCenter.hpp"

#include <cstdio>
#include <string>

#include "platform/foundation/Console.hpp"
#include "platform/foundation/Date.hpp"
#include "platform/foundation/Files.hpp"
#include "platform/foundation/Shared.hpp"

namespace widgets {

WidgetCenter& WidgetCenter::shared() {
    return foundation::Shared<WidgetCenter>::ref();
}

std::filesystem::path WidgetCenter::stampFile() {
    return foundation::paths::appGroupContainer() / "Library" / "Widgets" / "reload-all-timelines.stamp";
}

void WidgetCenter::reloadAllTimelines() {
    // The value comes from the increment itself, so two threads calling at once write different
    // counts.
    const std::uint64_t count = ++count_;
    const auto file = stampFile();
    char line[96];
    std::snprintf(line, sizeof line, "%llu %.3f\n", static_cast<unsigned long long>(count),
                  foundation::Date::now().timeIntervalSinceReferenceDate);
    if (!foundation::paths::ensureDirectory(file.parent_path()) ||
        foundation::files::writeAtomically(file, line).isFailure())
        foundation::console::print("Widget timelines: could not write the reload stamp");
}

} // namespace widgets
