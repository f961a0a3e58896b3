#pragma once
// What the widget host and the extension programs say to each other. The host runs an extension
// once per request with an argument vector; the extension answers one JSON object on standard
// output and exits 0, or answers {"error": text} and exits non-zero. Dates are seconds since the
// Unix epoch. Configurations travel as intent archive texts (platform/intents), never parsed here.
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Result.hpp"
#include "platform/widgets/FocusFilterSettings.hpp"

namespace widgets {

// A widget kind the extension offers, as its gallery lists it.
struct WidgetDescriptor {
    std::string kind;
    std::string displayName;
    std::string description;
    std::vector<std::string> families; // family names in the extension's order, e.g. "systemSmall"
    std::string intentClass;           // the configuration intent's archived class name
    bool operator==(const WidgetDescriptor&) const = default;
};

// When the host asks for the next timeline.
struct WidgetReloadPolicy {
    enum class Kind { atEnd, never, after };
    Kind kind = Kind::atEnd;
    double date = 0; // for after
    bool operator==(const WidgetReloadPolicy&) const = default;
};

// One entry, already drawn by the extension.
struct WidgetEntryImage {
    double date = 0;
    std::string image;              // absolute path of the PNG the extension wrote
    std::optional<std::string> url; // what a click opens in the app; none opens the app plainly
    bool operator==(const WidgetEntryImage&) const = default;
};

// The answer to placeholder, snapshot (one entry, no policy) and timeline.
struct WidgetTimelineReply {
    std::vector<WidgetEntryImage> entries;
    std::optional<WidgetReloadPolicy> policy;
    bool operator==(const WidgetTimelineReply&) const = default;
};

struct WidgetRecommendation {
    std::string description;
    std::string configuration; // intent archive text
    bool operator==(const WidgetRecommendation&) const = default;
};

// A choice of an enumeration parameter: its raw value and the name the configuration sheet shows.
struct WidgetParameterCase {
    int value = 0;
    std::string displayName;
    bool operator==(const WidgetParameterCase&) const = default;
};

// A parameter of a configuration intent as the intent's definition describes it: an object chosen
// among the configuration extension's options, or an enumeration chosen among its cases.
struct WidgetParameter {
    enum class Kind { object, enumeration };
    std::string name;
    std::string title;
    Kind kind = Kind::object;
    bool searchable = false;                // objects: the options answer a search text
    std::vector<WidgetParameterCase> cases; // enumerations: the values offered, in order
    std::optional<int> defaultValue;        // enumerations: what a new configuration holds
    // The case of a stored value; an absent value and 0 (unspecified) read as the default's.
    const WidgetParameterCase* caseFor(std::optional<int> value) const;
    bool operator==(const WidgetParameter&) const = default;
};

// A configuration option list: sections of archived objects (INObject JSON texts).
struct WidgetOptionSection {
    std::optional<std::string> title;
    std::vector<std::string> items;
    bool operator==(const WidgetOptionSection&) const = default;
};

struct WidgetProtocolError {
    std::string message;
};

template <class T> using WidgetReply = foundation::Result<T, WidgetProtocolError>;

class WidgetProtocol {
  public:
    static std::string encodeList(const std::vector<WidgetDescriptor>& widgets);
    static WidgetReply<std::vector<WidgetDescriptor>> decodeList(const std::string& text);

    static std::string encodeTimeline(const WidgetTimelineReply& reply);
    static WidgetReply<WidgetTimelineReply> decodeTimeline(const std::string& text);

    static std::string encodeRecommendations(const std::vector<WidgetRecommendation>& list);
    static WidgetReply<std::vector<WidgetRecommendation>> decodeRecommendations(const std::string& text);

    static std::string encodeOptions(const std::vector<WidgetOptionSection>& sections);
    static WidgetReply<std::vector<WidgetOptionSection>> decodeOptions(const std::string& text);

    // The parameters of a configuration intent, in the order the sheet shows them.
    static std::string encodeDefinition(const std::vector<WidgetParameter>& parameters);
    static WidgetReply<std::vector<WidgetParameter>> decodeDefinition(const std::string& text);

    // The default value of a parameter: an archived object, or none.
    static std::string encodeDefault(const std::optional<std::string>& object);
    static WidgetReply<std::optional<std::string>> decodeDefault(const std::string& text);

    // The app's focus filter: its settings, and the currencies its currency parameters offer.
    static std::string encodeFocusFilter(const FocusFilterSettings& settings);
    static WidgetReply<FocusFilterSettings> decodeFocusFilter(const std::string& text);
    static std::string encodeFocusFilterChoices(const std::vector<FocusFilterChoice>& choices);
    static WidgetReply<std::vector<FocusFilterChoice>> decodeFocusFilterChoices(const std::string& text);

    static std::string encodeError(const std::string& message);
    // The message of an error reply; none when the text is no error reply.
    static std::optional<std::string> decodeError(const std::string& text);
};

} // namespace widgets
