#pragma once
// The widgets program's work: answers a widget host's request with the protocol's JSON reply,
// drawing every entry it answers to a PNG file in the request's output folder (a unique name per
// entry) with the entry's link. Runs on the main thread; waits for the rate service where a
// timeline or snapshot needs it.
#include <string>
#include <vector>

#include "extensions/widgets/GraphWidgetProvider.hpp"
#include "extensions/widgets/WidgetRequest.hpp"
#include "platform/widgets/WidgetProtocol.hpp"

class WidgetsExtension {
  public:
    explicit WidgetsExtension(
        GraphWidgetProvider::Services services = GraphWidgetProvider::Services::system());

    struct Reply {
        int exitCode = 0;
        std::string text; // one JSON object
    };
    // The reply to the arguments after the program name; errors are {"error": text}, non-zero.
    Reply run(const std::vector<std::string>& arguments) const;

    // Seconds a timeline waits for the rate service before it gives up.
    static constexpr double kRateServiceWait = 90;

  private:
    foundation::Result<std::string, std::string> answer(const WidgetRequest& request) const;
    GraphWidgetProvider::Services services_;
};
