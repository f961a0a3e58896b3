/*
 * Writes each impact to the shared HapticLog as text made of the style's name and, when given, the
 * intensity.
 */
#include "platform/ui/ImpactFeedbackGenerator.hpp"

#include <sstream>
#include <string>

#include "platform/ui/HapticLog.hpp"

namespace ui {

namespace {
const char* styleName(ImpactFeedbackGenerator::Style s) {
    switch (s) {
    case ImpactFeedbackGenerator::Style::light:
        return "light";
    case ImpactFeedbackGenerator::Style::medium:
        return "medium";
    case ImpactFeedbackGenerator::Style::heavy:
        return "heavy";
    case ImpactFeedbackGenerator::Style::soft:
        return "soft";
    case ImpactFeedbackGenerator::Style::rigid:
        return "rigid";
    }
    // Reached only by a value outside the enum.
    return "";
}
} // namespace

void ImpactFeedbackGenerator::impactOccurred() {
    HapticLog::shared().add(std::string("impact.") + styleName(style_));
}

void ImpactFeedbackGenerator::impactOccurred(double intensity) {
    std::ostringstream out;
    out << "impact." << styleName(style_) << "@" << intensity;
    HapticLog::shared().add(out.str());
}

} // namespace ui
