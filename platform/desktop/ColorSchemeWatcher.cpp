/*
 * Narrows a watched portal setting to a colour scheme, mapping each number on its way to the
 * caller's callback.
 */
#include "platform/desktop/ColorSchemeWatcher.hpp"

#include <utility>

namespace desktop {

ColorSchemeWatcher::ColorSchemeWatcher(Options options, Changed changed)
    : watcher_({std::move(options.busAddress), "org.freedesktop.appearance", "color-scheme"},
               [changed = std::move(changed)](std::optional<PortalSettingWatcher::Value> value) {
                   // A missing setting or a value of another type leaves `changed` uncalled; it is
                   // not reported as no preference.
                   if (const auto* number = value ? std::get_if<std::uint32_t>(&*value) : nullptr)
                       changed(fromPortalValue(*number));
               }) {}

ColorScheme ColorSchemeWatcher::fromPortalValue(std::uint32_t value) {
    if (value == 1) return ColorScheme::dark;
    if (value == 2) return ColorScheme::light;
    return ColorScheme::noPreference;
}

} // namespace desktop
