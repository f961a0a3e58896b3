#pragma once
// The "Focus Filter" section of the widget host's panel: the app's focus filter as the system's
// Focus settings would show it (its title, its summary, a row per parameter), a parameter's
// choices when its row is chosen (the theme's cases; the suggested currencies, or those matching
// what is typed in the search field), and a row that removes the filter. Everything comes from the
// configuration extension, which also stores the choices in the file the app reads.
// Main thread only; the requests run on the host's workers.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/widgets/FocusFilterSettings.hpp"
#include "platform/widgets/WidgetHost.hpp"
#include "platform/widgets/host/PanelRows.hpp"

namespace widgets {

class FocusFilterSection : public std::enable_shared_from_this<FocusFilterSection> {
  public:
    // `changed` rebuilds the panel.
    FocusFilterSection(std::shared_ptr<WidgetHost> host, bool dark, std::function<void()> changed);

    // Asks for the filter's settings.
    void load();
    // Asks again when the filter's file changed (the command line, a hand edit).
    void checkFile();
    void build(PanelRows& rows);
    // The views a rebuild keeps (the search field's box).
    std::vector<std::shared_ptr<ui::View>> keptViews() const { return {search_.box}; }

    // What a tap on the section's rows does.
    void select(const std::optional<std::string>& parameter);
    void choose(const std::string& value);
    void clear();
    void search(const std::string& text);

  private:
    using Reply = WidgetReply<FocusFilterSettings>;
    void ask(std::function<Reply(const WidgetExtensionClient&)> work);
    void askCurrencies();
    void buildChoices(PanelRows& rows, const FocusFilterParameter& parameter);
    std::weak_ptr<FocusFilterSection> weak() { return weak_from_this(); }

    std::shared_ptr<WidgetHost> host_;
    bool dark_;
    std::function<void()> changed_;
    std::optional<FocusFilterSettings> settings_;
    std::optional<std::string> error_;
    std::optional<std::string> selected_;
    std::vector<FocusFilterChoice> currencies_;
    bool currenciesLoading_ = false;
    std::uint64_t currenciesAsked_ = 0;
    std::string searchText_;
    SearchField search_;
    bool focusSearch_ = false;
    std::string fileSeen_;
};

} // namespace widgets
