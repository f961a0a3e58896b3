#pragma once
// The system alert: a title, a message and buttons on a card in the middle of a dimmed screen
// (an action sheet: along its bottom, or on a pad a popover pointing at the source its opener names
// through popoverPresentationController). Every action dismisses the alert, then runs its handler.
// Cancel-style actions go last. The card follows the light or dark look of where it is shown.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/Color.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/LayoutConstraint.hpp"
#include "platform/ui/TextField.hpp"
#include "platform/ui/ViewController.hpp"

namespace ui {

class AlertAction {
  public:
    enum class Style { defaultStyle, cancel, destructive };
    AlertAction(std::string title, Style style, std::function<void(const AlertAction&)> handler = {})
        : title_(std::move(title)), style_(style), handler_(std::move(handler)) {}
    const std::string& title() const { return title_; }
    Style style() const { return style_; }
    const std::function<void(const AlertAction&)>& handler() const { return handler_; }
    // The title's colour (the "titleTextColor" key); none: the style's own.
    const std::optional<graphics::Color>& titleTextColor() const { return titleTextColor_; }
    void setTitleTextColor(std::optional<graphics::Color> c) { titleTextColor_ = c; }

  private:
    std::string title_;
    Style style_;
    std::function<void(const AlertAction&)> handler_;
    std::optional<graphics::Color> titleTextColor_;
};

class AlertController : public ViewController {
  public:
    enum class Style { actionSheet, alert };
    AlertController(std::optional<std::string> title, std::optional<std::string> message, Style style);

    const std::optional<std::string>& title() const { return title_; }
    const std::optional<std::string>& message() const { return message_; }
    Style preferredStyle() const { return style_; }
    void addAction(AlertAction action) { actions_.push_back(std::move(action)); }
    // In the order shown (cancel-style actions last).
    std::vector<AlertAction> actions() const;

    // A text field under the message, configured by `configure` (e.g. secure entry for a password).
    void addTextField(const std::function<void(TextField&)>& configure = {});
    const std::vector<std::shared_ptr<TextField>>& textFields() const { return textFields_; }

    // What a tap on the action's button does: dismissal, then the handler.
    void performAction(std::size_t index);
    // Escape runs the cancel-style action, as its tap would; without one the alert stays.
    bool accessibilityPerformEscape() override;

    ModalPresentationStyle presentationStyleIn(const TraitCollection& traits) override;
    void loadView() override;
    // Where the card is shown is known only once it is in a window.
    void viewWillLayoutSubviews() override;
    // The first text field takes the keyboard, so typing goes straight into it.
    void viewDidAppear(bool animated) override;
    void traitCollectionDidChange(const TraitCollection& previous) override;

  private:
    // The card's colours for the light or dark look.
    void applyStyle();
    // The card's place for how the alert is shown.
    void placeCard();
    bool isInPopover();
    std::optional<std::string> title_;
    std::optional<std::string> message_;
    Style style_;
    std::vector<AlertAction> actions_;
    std::vector<std::shared_ptr<TextField>> textFields_;
    std::shared_ptr<View> card_;
    std::vector<std::shared_ptr<LayoutConstraint>> centred_, alongBottom_, filling_;
    const std::vector<std::shared_ptr<LayoutConstraint>>* placed_ = nullptr;
    std::vector<std::shared_ptr<Label>> labels_;
    std::vector<std::shared_ptr<Button>> buttons_;
};

} // namespace ui
