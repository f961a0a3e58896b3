/*
 * Shows key commands as a centred card with a heading and two columns, keys and titles. make
 * creates the view and then build fills it once, dropping untitled and repeated commands. Colours
 * and frames are kept apart from that: applyStyle runs after building and on each trait change,
 * and layoutSubviews measures the labels again on each layout pass.
 */
#include "platform/ui/KeyCommandListView.hpp"

#include <algorithm>
#include <cctype>

#include "platform/foundation/StringTable.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/SystemColors.hpp"

namespace ui {

namespace {
constexpr double rowHeight = 26, padding = 18, columnGap = 24, headingHeight = 34;
} // namespace

// Command with shift and "k" reads "Ctrl+Shift+K". Modifiers come out in a fixed order whatever
// the command, and the words are looked up in the string table while arrows are literal.
std::string KeyCommandListView::shortcutText(const KeyCommand& command) {
    std::string out;
    const unsigned m = command.modifierFlags;
    // Either bit, or both together, adds a single "Ctrl".
    if (m & (modifierCommand | modifierControl)) out += foundation::T("Ctrl") + "+";
    if (m & modifierAlternate) out += foundation::T("Alt") + "+";
    if (m & modifierShift) out += foundation::T("Shift") + "+";
    const std::string& input = command.input;
    // The named keys come before the one-character case, since return, backspace and tab are
    // single characters too and would be printed raw. Input longer than one byte, such as an
    // accented letter in UTF-8, is appended unchanged.
    if (input == KeyCommand::inputReturn)
        out += foundation::T("Return");
    else if (input == KeyCommand::inputBackspace)
        out += foundation::T("Backspace");
    else if (input == KeyCommand::inputEscape)
        out += foundation::T("Esc");
    else if (input == KeyCommand::inputTab)
        out += foundation::T("Tab");
    else if (input == KeyCommand::inputDelete)
        out += foundation::T("Delete");
    else if (input == KeyCommand::inputUpArrow)
        out += "↑";
    else if (input == KeyCommand::inputDownArrow)
        out += "↓";
    else if (input == KeyCommand::inputLeftArrow)
        out += "←";
    else if (input == KeyCommand::inputRightArrow)
        out += "→";
    else if (input.size() == 1)
        out += static_cast<char>(std::toupper(static_cast<unsigned char>(input[0])));
    else
        out += input;
    return out;
}

std::shared_ptr<KeyCommandListView> KeyCommandListView::make(const std::vector<KeyCommand>& commands) {
    auto list = std::make_shared<KeyCommandListView>();
    list->build(commands);
    return list;
}

// Once the list is held by a pointer: its subviews refer back to it.
void KeyCommandListView::build(const std::vector<KeyCommand>& commands) {
    setAccessibilityIdentifier("KeyCommandList");
    card_ = ui::make<View>();
    card_->layer().setCornerRadius(12);
    // Rows keep their full height even when layoutSubviews caps the card's height, so clipping
    // stops the overflow from being drawn outside the card.
    card_->setClipsToBounds(true);
    addSubview(card_);
    heading_ = ui::make<Label>();
    heading_->setText(foundation::T("Keyboard Shortcuts"));
    heading_->setFont(graphics::Font::systemFont(15, graphics::FontWeight::semibold));
    card_->addSubview(heading_);
    // Inputs already listed, each with its modifiers after folding control into command.
    std::vector<std::pair<std::string, unsigned>> seen;
    for (const auto& command : commands) {
        const std::string& title =
            command.discoverabilityTitle.empty() ? command.title : command.discoverabilityTitle;
        // Skipped before being recorded in seen, so an untitled command does not block a later
        // titled one with the same keys.
        if (title.empty()) continue;
        // Command and Control read alike here: the first of the two keeps the row.
        const unsigned flags = command.modifierFlags & modifierControl
                                   ? (command.modifierFlags & ~unsigned(modifierControl)) | modifierCommand
                                   : command.modifierFlags;
        if (std::find(seen.begin(), seen.end(), std::pair{command.input, flags}) != seen.end()) continue;
        seen.emplace_back(command.input, flags);
        auto keys = ui::make<Label>();
        keys->setText(shortcutText(command));
        keys->setFont(graphics::Font::systemFont(14, graphics::FontWeight::medium));
        auto name = ui::make<Label>();
        name->setText(title);
        name->setFont(graphics::Font::systemFont(14));
        card_->addSubview(keys);
        card_->addSubview(name);
        rows_.emplace_back(keys, name);
    }
    // Comes last because it colours the heading and the rows made above.
    applyStyle();
}

// The colours are resolved for one style and then stored, so they have to be set again when the
// style changes. Needs the card and heading that build creates.
void KeyCommandListView::applyStyle() {
    const UserInterfaceStyle style = traitCollection().userInterfaceStyle;
    card_->setBackgroundColor(systemColors::systemBackground(style).withAlphaComponent(0.96));
    card_->layer().setBorderWidth(1);
    card_->layer().setBorderColor(systemColors::separator(style));
    heading_->setTextColor(systemColors::label(style));
    for (auto& [keys, name] : rows_) {
        keys->setTextColor(systemColors::secondaryLabel(style));
        name->setTextColor(systemColors::label(style));
    }
}

void KeyCommandListView::traitCollectionDidChange(const TraitCollection& previous) {
    View::traitCollectionDidChange(previous);
    applyStyle();
}

void KeyCommandListView::layoutSubviews() {
    View::layoutSubviews();
    // The heading counts towards the title column, so a list of short titles still leaves room for
    // it.
    double keysWidth = 0, namesWidth = heading_->intrinsicContentSize().width;
    for (auto& [keys, name] : rows_) {
        keysWidth = std::max(keysWidth, keys->intrinsicContentSize().width);
        namesWidth = std::max(namesWidth, name->intrinsicContentSize().width);
    }
    const Rect area = bounds().insetBy(12, 12);
    // Keys 80 wide and titles 200 wide give 80 + 24 + 200 + 36 = 340, and five rows give 34 + 130
    // + 36 = 200 in height. Both are capped by the inset area.
    const double width = std::min(area.width(), keysWidth + columnGap + namesWidth + 2 * padding);
    const double height =
        std::min(area.height(), headingHeight + rowHeight * static_cast<double>(rows_.size()) + 2 * padding);
    card_->setFrame(Rect{area.midX() - width / 2, area.midY() - height / 2, width, height});
    // In the card's own coordinates. The heading ends 8 points before the first row, which starts
    // at 18 + 34 = 52.
    heading_->setFrame(Rect{padding, padding, width - 2 * padding, headingHeight - 8});
    // The titles take what the keys leave on a narrow window.
    keysWidth = std::min(keysWidth, (width - 2 * padding) / 2);
    double y = padding + headingHeight;
    for (auto& [keys, name] : rows_) {
        keys->setFrame(Rect{padding, y, keysWidth, rowHeight});
        // All rows share one key column width, so the titles line up. On a card capped at 300
        // wide, 264 remain inside the padding; keys of 80 stay under half of that, and titles get
        // 264 - 80 - 24 = 160.
        name->setFrame(
            Rect{padding + keysWidth + columnGap, y, width - 2 * padding - keysWidth - columnGap, rowHeight});
        y += rowHeight;
    }
}

} // namespace ui
