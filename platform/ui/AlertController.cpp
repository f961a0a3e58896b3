/*
 * Builds and runs an alert or action sheet. `loadView` makes a card of labels, text fields and
 * buttons once, along with three alternative sets of constraints, and `placeCard` keeps exactly
 * one set active according to how the controller is presented. Layout passes repeat the placing
 * and colouring, because the presentation may not be known when the view loads. Taps and Escape
 * both end in `performAction`, whose index counts in the order `actions()` returns, not the order
 * of adding.
 */
#include "platform/ui/AlertController.hpp"

#include <algorithm>

#include "platform/ui/LayoutAnchors.hpp"
#include "platform/ui/LayoutConstraint.hpp"
#include "platform/ui/LayoutGuide.hpp"
#include "platform/ui/PopoverPresentationController.hpp"
#include "platform/ui/StackView.hpp"

namespace ui {

// The modal style set here is the starting request; `presentationStyleIn` decides again from the
// traits and from whether a source was named.
AlertController::AlertController(std::optional<std::string> title, std::optional<std::string> message,
                                 Style style)
    : title_(std::move(title)), message_(std::move(message)), style_(style) {
    // An action sheet's opener may name a source through the popover presentation controller.
    setModalPresentationStyle(style == Style::actionSheet ? ModalPresentationStyle::popover
                                                          : ModalPresentationStyle::overFullScreen);
}

// A popover needs all three: the action sheet style, a regular horizontal size class, and a source
// view or bar button item to point at.
ModalPresentationStyle AlertController::presentationStyleIn(const TraitCollection& traits) {
    // An action sheet points at its source on a pad; elsewhere, and without a source, it is a card
    // over the dimmed screen.
    if (style_ == Style::actionSheet && traits.horizontalSizeClass == UserInterfaceSizeClass::regular)
        if (auto pop = popoverPresentationController(); pop && (pop->sourceView() || pop->barButtonItem()))
            return ModalPresentationStyle::popover;
    return ModalPresentationStyle::overFullScreen;
}

// False until there is a presenter, so the first `placeCard` of an unpresented alert picks the
// centred or bottom place.
bool AlertController::isInPopover() {
    auto pc = presentingViewController() ? presentationController() : nullptr;
    return pc && pc->adaptivePresentationStyle() == ModalPresentationStyle::popover;
}

// Reorders a copy and leaves `actions_` as added. Cancel, Save, Delete comes back as Save, Delete,
// Cancel.
std::vector<AlertAction> AlertController::actions() const {
    std::vector<AlertAction> ordered = actions_;
    // The stable form matters: a plain partition could shuffle the other actions among themselves.
    std::stable_partition(ordered.begin(), ordered.end(),
                          [](const AlertAction& a) { return a.style() != AlertAction::Style::cancel; });
    return ordered;
}

// Fields reach the card in `loadView`, so they have to be added before the view loads.
void AlertController::addTextField(const std::function<void(TextField&)>& configure) {
    auto field = make<TextField>();
    field->layer().setBorderWidth(0.5);
    // Runs after the border width is set, so the caller can change it. Background, border colour
    // and text colour are set again by `applyStyle` and don't survive from here.
    if (configure) configure(*field);
    textFields_.push_back(std::move(field));
}

bool AlertController::accessibilityPerformEscape() {
    // The search uses the same ordered list that `performAction` indexes, so `i` names the same
    // action in both.
    const auto ordered = actions();
    for (std::size_t i = 0; i < ordered.size(); ++i)
        if (ordered[i].style() == AlertAction::Style::cancel) {
            performAction(i);
            return true;
        }
    return false;
}

// An index past the end is ignored. While presented, the handler is passed to `dismiss` as its
// completion; otherwise it runs at once.
void AlertController::performAction(std::size_t index) {
    auto ordered = actions();
    if (index >= ordered.size()) return;
    AlertAction action = ordered[index];
    // Captures the action by copy, so the handler doesn't depend on this controller still being
    // alive. An action without a handler only dismisses.
    auto run = [action] {
        if (action.handler()) action.handler()(action);
    };
    if (presentingViewController())
        dismiss(true, run);
    else
        run();
}

void AlertController::loadView() {
    auto root = make<View>();
    root->setBackgroundColor(Color::black(0.4));
    auto card = make<StackView>();
    card->setAxis(StackView::Axis::vertical);
    card->setSpacing(0);
    card->layer().setCornerRadius(14);
    card->setClipsToBounds(true);
    card->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(card);

    auto text = make<StackView>();
    text->setAxis(StackView::Axis::vertical);
    text->setSpacing(4);
    text->setLayoutMargins({20, 16, 16, 16});
    text->setLayoutMarginsRelativeArrangement(true);
    auto addLabel = [&](const std::optional<std::string>& s, graphics::Font font) {
        // A missing or empty title or message adds no label, so it leaves no spacing gap.
        if (!s || s->empty()) return;
        auto label = make<Label>();
        label->setText(*s);
        label->setFont(font);
        label->setNumberOfLines(0);
        // Long messages wrap within the card (270 points less the margins) instead of being cut.
        label->setLineBreakMode(graphics::LineBreakMode::byWordWrapping);
        label->setPreferredMaxLayoutWidth(270 - 32);
        label->setTextAlignment(graphics::TextAlignment::center);
        text->addArrangedSubview(label);
        labels_.push_back(label);
    };
    addLabel(title_, graphics::Font::systemFont(17, graphics::FontWeight::semibold));
    addLabel(message_, graphics::Font::systemFont(13));
    for (const auto& field : textFields_)
        text->addArrangedSubview(field);
    card->addArrangedSubview(text);

    auto ordered = actions();
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        auto button = make<Button>();
        const auto& a = ordered[i];
        button->setTitle(a.title(), stateNormal);
        const Color styleColour =
            a.style() == AlertAction::Style::destructive ? Color::rgb(1, 0.23, 0.19) : Color::rgb(0, 0.48, 1);
        button->setTitleColor(a.titleTextColor().value_or(styleColour), stateNormal);
        button->setTitleFont(graphics::Font::systemFont(17, a.style() == AlertAction::Style::cancel
                                                                ? graphics::FontWeight::semibold
                                                                : graphics::FontWeight::regular));
        button->setContentEdgeInsets({12, 12, 12, 12});
        button->layer().setBorderWidth(0.5);
        button->setAccessibilityIdentifier("alertAction" + std::to_string(i));
        // The button keeps an index, not the action, so actions must not change once the buttons
        // exist: with Save and Cancel built as 0 and 1, adding Delete would make 1 mean Delete.
        // `this` is held raw because the controller owns the buttons and a shared pointer would
        // form a cycle.
        button->addTarget([this, i](Control&) { performAction(i); }, touchUpInside);
        card->addArrangedSubview(button);
        buttons_.push_back(button);
    }
    // In the middle (an alert), along the bottom (an action sheet), or filling a popover.
    auto& safe = root->safeAreaLayoutGuide();
    // The width below the required priority gives way to the 400 cap: a 390-point root gives a
    // 374-point card, while a 1000-point root asks for 984 and gets 400.
    auto wide = card->widthAnchor().constraintEqualTo(root->widthAnchor(), 1, -16);
    wide->setPriority(LayoutPriority::defaultHigh);
    centred_ = {card->centerXAnchor().constraintEqualTo(root->centerXAnchor()),
                card->centerYAnchor().constraintEqualTo(root->centerYAnchor()),
                card->widthAnchor().constraintEqualToConstant(270)};
    alongBottom_ = {card->centerXAnchor().constraintEqualTo(root->centerXAnchor()),
                    card->bottomAnchor().constraintEqualTo(safe.bottomAnchor(), -8), wide,
                    card->widthAnchor().constraintLessThanOrEqualToConstant(400)};
    // There is no bottom constraint; the card's height comes from its content.
    filling_ = {card->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
                card->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
                card->topAnchor().constraintEqualTo(root->topAnchor())};
    // `placeCard` and `applyStyle` do nothing without `card_`, and `placeCard` touches `view()`,
    // so both this and `setView` come before them.
    card_ = card;
    setView(root);
    if (style_ == Style::actionSheet) {
        card->setNeedsLayout();
        setPreferredContentSize(Size{270, card->intrinsicContentSize().height});
    }
    placeCard();
    applyStyle();
}

void AlertController::viewWillLayoutSubviews() {
    ViewController::viewWillLayoutSubviews();
    placeCard();
    applyStyle();
}

// `placed_` holds the address of the active set, so repeated layout passes return early when
// nothing has changed.
void AlertController::placeCard() {
    if (!card_) return;
    const auto* place = isInPopover() ? &filling_ : style_ == Style::actionSheet ? &alongBottom_ : &centred_;
    if (place == placed_) return;
    // The others are switched off first, as two active sets would demand conflicting widths and
    // positions.
    for (const auto* set : {&centred_, &alongBottom_, &filling_})
        if (set != place) LayoutConstraint::deactivate(*set);
    LayoutConstraint::activate(*place);
    placed_ = place;
    // A popover gets a clear root, as there is no screen behind it to dim.
    view()->setBackgroundColor(place == &filling_ ? Color{0, 0, 0, 0} : Color::black(0.4));
}

void AlertController::viewDidAppear(bool animated) {
    ViewController::viewDidAppear(animated);
    if (!textFields_.empty()) textFields_.front()->becomeFirstResponder();
}

void AlertController::traitCollectionDidChange(const TraitCollection& previous) {
    ViewController::traitCollectionDidChange(previous);
    applyStyle();
}

void AlertController::applyStyle() {
    // Trait changes can arrive before the view is loaded.
    if (!card_) return;
    const bool dark = traitCollection().userInterfaceStyle == UserInterfaceStyle::dark;
    const Color card = dark ? Color::rgb(0.17, 0.17, 0.18) : Color::white(0.96);
    card_->setBackgroundColor(card);
    // Gives the popover's own background the card's colour, so the two read as one surface.
    if (isInPopover())
        if (auto pop = popoverPresentationController()) pop->setBackgroundColor(card);
    for (const auto& label : labels_)
        label->setTextColor(dark ? Color::white(1) : Color::black());
    for (const auto& button : buttons_)
        button->layer().setBorderColor(dark ? Color::white(0.16) : Color::black(0.12));
    for (const auto& field : textFields_) {
        field->setBackgroundColor(dark ? Color::rgb(0.11, 0.11, 0.12) : Color::white(1));
        field->layer().setBorderColor(dark ? Color::white(0.25) : Color::black(0.2));
        field->setTextColor(dark ? Color::white(1) : Color::black());
    }
}

} // namespace ui
