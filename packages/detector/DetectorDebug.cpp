/*
 * Turns lists into the bracketed texts of the progress lines: the UTF-16 overload converts to
 * UTF-8 and reuses the plain string one, which quotes each item without escaping it.
 */
#include "packages/detector/DetectorDebug.hpp"

#include "packages/detector/DetectorText.hpp"

namespace detector_debug {

std::string printed(const std::vector<std::string>& texts) {
    std::string text = "[";
    // No separator precedes the first item, so an empty list gives "[]".
    for (std::size_t i = 0; i < texts.size(); ++i)
        text += (i ? ", \"" : "\"") + texts[i] + "\"";
    return text + "]";
}

std::string printed(const std::vector<icu::UnicodeString>& texts) {
    std::vector<std::string> converted;
    for (const auto& text : texts)
        converted.push_back(detector_text::utf8(text));
    return printed(converted);
}

std::string printed(const std::vector<DetectedCurrencyObject>& records) {
    std::string text = "[";
    for (std::size_t i = 0; i < records.size(); ++i)
        text += (i ? ", " : "") + records[i].description();
    return text + "]";
}

} // namespace detector_debug
