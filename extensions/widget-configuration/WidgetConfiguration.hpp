#pragma once
// The configuration program's work: answers a widget host's option, default and definition
// requests with the protocol's JSON reply, through the handler the principal object gives for the
// intent (the definition from the intents' own).
//   options --intent CLASS --parameter NAME [--search TEXT] [--configuration ARCHIVE]
//   default --intent CLASS --parameter NAME [--configuration ARCHIVE]
//   definition --intent CLASS       (the intent's parameters, titles and enumeration cases)
//   focus-filter ...                (the app's focus filter: FocusFilterRequests)
#include <string>
#include <vector>

#include "platform/foundation/Result.hpp"

class WidgetConfiguration {
  public:
    struct Reply {
        int exitCode = 0;
        std::string text; // one JSON object
    };
    // The reply to the arguments after the program name; errors are {"error": text}, non-zero.
    Reply run(const std::vector<std::string>& arguments) const;
};
