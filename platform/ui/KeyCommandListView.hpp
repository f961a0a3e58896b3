#pragma once
// The list of key commands over a window while Ctrl is held (the desktop's stand-in for the list a
// pad shows while Command is held): each titled command's keys ("Ctrl+Shift+Z") beside its
// discoverability title, on a card in the middle of the window.
#include <string>
#include <vector>

#include "platform/ui/KeyCommand.hpp"
#include "platform/ui/View.hpp"

namespace ui {

class Label;

class KeyCommandListView : public View {
  public:
    // The commands with a title, each once, in the order given.
    static std::shared_ptr<KeyCommandListView> make(const std::vector<KeyCommand>& commands);
    // The keys of a command as this desktop names them: Ctrl for Command and Control alike.
    static std::string shortcutText(const KeyCommand& command);
    void layoutSubviews() override;
    void traitCollectionDidChange(const TraitCollection& previous) override;

  private:
    void build(const std::vector<KeyCommand>& commands);
    void applyStyle();
    std::shared_ptr<View> card_;
    std::shared_ptr<Label> heading_;
    std::vector<std::pair<std::shared_ptr<Label>, std::shared_ptr<Label>>> rows_;
};

} // namespace ui
