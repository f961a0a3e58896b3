#pragma once
// The widget host's window: the widgets' current pictures in a grid that scrolls when they are
// taller than the window (a click opens the widget's link in the app; a failing widget shows its
// error) and, beside them, a panel to configure them: a widget, then one of its parameters, then
// one of the choices the configuration extension offers (a search reaches the whole catalog); the
// app's focus filter; the widget kinds with their descriptions, to add.
// Main thread only; the extensions are asked through the host's workers, so the window keeps
// drawing and answering while they run.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.hpp"
#include "platform/ui/ViewController.hpp"
#include "platform/widgets/WidgetHost.hpp"
#include "platform/widgets/WidgetList.hpp"
#include "platform/widgets/host/PanelRows.hpp"

namespace ui {
class ScrollView;
}

namespace widgets {

class FocusFilterSection;

class WidgetHostScreen : public ui::ViewController {
  public:
    WidgetHostScreen(std::shared_ptr<WidgetHost> host, std::shared_ptr<WidgetList> list, bool dark);
    ~WidgetHostScreen() override;

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    // Chooses in the configuration list (also what a tap on its rows does).
    void selectWidget(const std::optional<std::string>& id);
    void selectParameter(const std::optional<std::string>& name);
    void choose(const std::string& item);
    void searchOptions(const std::string& text);
    void addWidget(const std::string& kind, const std::string& family);
    void removeWidget(const std::string& id);

  private:
    void rebuild();
    void buildTiles();
    void buildPanel();
    std::optional<WidgetDescriptor> descriptor(const std::string& kind) const;
    // The parameters of a kind's configuration intent; empty when its definition is not known.
    const std::vector<WidgetParameter>& parameters(const std::string& kind) const;
    // Picks up a list or a focus filter changed by another process (the command line).
    void checkFiles();
    void askOptions();
    void saveAndShow();

    std::shared_ptr<WidgetHost> host_;
    std::shared_ptr<WidgetList> list_;
    bool dark_;
    std::vector<WidgetDescriptor> kinds_;
    std::map<std::string, std::vector<WidgetParameter>> definitions_; // by intent class
    std::optional<std::string> kindsError_;
    std::shared_ptr<ui::ScrollView> tiles_;
    std::shared_ptr<ui::View> tilesContent_;
    std::shared_ptr<ui::ScrollView> panel_;
    std::shared_ptr<ui::View> panelContent_;
    std::optional<std::string> selectedWidget_;
    std::optional<std::string> selectedParameter_;
    std::vector<WidgetOptionSection> options_;
    SearchField optionSearch_;
    std::string optionSearchText_;
    bool focusOptionSearch_ = false;
    std::shared_ptr<FocusFilterSection> focusFilter_;
    bool kindsLoading_ = true;
    bool optionsLoading_ = false;
    std::uint64_t optionsAsked_ = 0;
    std::optional<std::string> panelError_;
    foundation::TimerId listTimer_ = 0;
    std::string listSeen_;
};

} // namespace widgets
