#pragma once
// Asks the widget extensions for what the host shows: each request runs the program once with an
// argument vector and decodes its one JSON reply. An extension that hangs, crashes, exits non-zero
// or answers nonsense is a failure with a readable reason, never an exception.
//
// Threads: requests block their caller; a client may be asked from several threads at once (it
// holds nothing that changes but the cancel token, which is set before any request).
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/widgets/ProcessCancel.hpp"
#include "platform/widgets/WidgetList.hpp"
#include "platform/widgets/WidgetProtocol.hpp"

namespace widgets {

// How the entries are drawn (passed on to the extension as they are).
struct WidgetAppearance {
    std::string appearance = "light"; // light | dark
    std::optional<std::string> renderingMode;
    std::optional<std::string> device;
};

class WidgetExtensionClient {
  public:
    struct Programs {
        std::string widgets = "varnel-widgets";
        std::string configuration = "varnel-widget-config";
        // For a program left as its bare name: the places it was looked for and was not.
        std::map<std::string, std::string> searched = {};
    };
    explicit WidgetExtensionClient(Programs programs = defaultPrograms(), double timeoutSeconds = 20);

    // The programs where ProgramLocations finds them.
    static Programs defaultPrograms();
    // The programs found in `folders`, then on PATH.
    static Programs programsIn(const std::vector<std::filesystem::path>& folders);

    WidgetReply<std::vector<WidgetDescriptor>> list() const;
    // request: "placeholder", "snapshot" or "timeline"; entries are drawn into outputDir.
    WidgetReply<WidgetTimelineReply> entries(const std::string& request, const HostedWidget& widget,
                                             const std::filesystem::path& outputDir,
                                             const WidgetAppearance& appearance) const;
    WidgetReply<std::vector<WidgetRecommendation>> recommendations(const std::string& kind) const;
    WidgetReply<std::vector<WidgetOptionSection>>
    options(const std::string& intentClass, const std::string& parameter,
            const std::optional<std::string>& search, const std::optional<std::string>& configuration) const;
    // The intent's definition: its parameters, titles and enumeration cases.
    WidgetReply<std::vector<WidgetParameter>> parameters(const std::string& intentClass) const;
    WidgetReply<std::optional<std::string>>
    defaultValue(const std::string& intentClass, const std::string& parameter,
                 const std::optional<std::string>& configuration) const;

    // The app's focus filter, through the configuration extension: its settings now; the
    // currencies its currency parameters offer (the suggestions, or those matching a search text);
    // a change of parameters (name → a theme's raw value or a currency's identifier; an empty
    // value unsets a currency), which the extension stores; and its removal.
    WidgetReply<FocusFilterSettings> focusFilter() const;
    WidgetReply<std::vector<FocusFilterChoice>>
    focusFilterCurrencies(const std::optional<std::string>& search) const;
    WidgetReply<FocusFilterSettings>
    setFocusFilter(const std::vector<std::pair<std::string, std::string>>& values) const;
    WidgetReply<FocusFilterSettings> clearFocusFilter() const;

    // A new widget's configuration as the configuration sheet starts it: each object parameter of
    // the intent set to the configuration extension's default, each enumeration to its definition's
    // default. None when no parameter has one; a parameter whose default cannot be had stays unset
    // (the extension treats it as not configured).
    std::optional<std::string> defaultConfiguration(const std::string& intentClass) const;

    const Programs& programs() const { return programs_; }
    // Requests from now on stop when the token is cancelled (failing as "stopped").
    void setCancel(std::shared_ptr<const ProcessCancel> cancel) { cancel_ = std::move(cancel); }

  private:
    // Runs one request; the reply text, or the failure's reason.
    WidgetReply<std::string> ask(const std::vector<std::string>& argv) const;

    Programs programs_;
    double timeout_;
    std::shared_ptr<const ProcessCancel> cancel_;
};

} // namespace widgets
