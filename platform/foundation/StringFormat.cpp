/*
 * Fills formats in one pass over the bytes and leaves word capitals to ICU, converting UTF-8 to
 * UTF-16 and back.
 */
#include "platform/foundation/StringFormat.hpp"

#include <unicode/stringoptions.h>
#include <unicode/unistr.h>

namespace foundation {

std::string formatString(std::string_view format, std::initializer_list<std::string_view> arguments) {
    std::string out;
    out.reserve(format.size());
    auto next = arguments.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        // A "%" at the very end has no partner and is copied as it is.
        if (format[i] == '%' && i + 1 < format.size()) {
            if (format[i + 1] == '@') {
                // The argument goes straight to the output and is not scanned again: "%@ of 100%%"
                // with "%@" as its argument gives "%@ of 100%". Arguments beyond the last "%@" are
                // ignored.
                if (next != arguments.end()) out.append(*next++);
                ++i;
                continue;
            }
            if (format[i + 1] == '%') {
                out.push_back('%');
                ++i;
                continue;
            }
        }
        out.push_back(format[i]);
    }
    return out;
}

std::string localizedCapitalized(std::string_view text, const Locale& locale) {
    icu::UnicodeString u =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    // The rest of each word keeps its case: "US Dollar" and "CFP Franc" stay as they are.
    u.toTitle(nullptr, locale.icu(), U_TITLECASE_NO_LOWERCASE);
    std::string out;
    u.toUTF8String(out);
    return out;
}

} // namespace foundation
