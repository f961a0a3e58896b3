#include "platform/ui/StateExplorerViews.hpp"

#include <cctype>

#include "platform/ui/CollectionViewCell.hpp"
#include "platform/ui/KeyCommand.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/LongPressGestureRecognizer.hpp"
#include "platform/ui/ScrollView.hpp"
#include "platform/ui/SearchBar.hpp"
#include "platform/ui/TableViewCell.hpp"
#include "platform/ui/TapGestureRecognizer.hpp"
#include "platform/ui/TextField.hpp"
#include "platform/ui/Window.hpp"

namespace ui::explorer {

bool isShown(const View& v) {
    return !v.isHidden() && v.alpha() > 0.01;
}

// Shown with every ancestor.
bool isShownInWindow(const View& v) {
    for (const View* at = &v; at; at = at->superview().get())
        if (!isShown(*at)) return false;
    return v.window() != nullptr;
}

// The part of `v` the window shows, in window coordinates: its frame within every clipping
// ancestor and the window.
std::optional<Rect> visibleRectOf(const View& v) {
    Rect r = v.convertRectTo(v.bounds(), nullptr);
    for (auto at = v.superview(); at; at = at->superview())
        if (at->clipsToBounds() || !at->superview())
            r = r.intersection(at->convertRectTo(at->bounds(), nullptr));
    if (r.width() < 1 || r.height() < 1) return std::nullopt;
    return r;
}

bool isOrInside(const View* v, const View& ancestor) {
    for (; v; v = v->superview().get())
        if (v == &ancestor) return true;
    return false;
}

// Where a finger reaches `v`: the centre of its visible part, when a touch there lands on it.
std::optional<Point> touchPointOf(Window& window, View& v) {
    if (!isShownInWindow(v)) return std::nullopt;
    auto r = visibleRectOf(v);
    if (!r) return std::nullopt;
    const Point p = r->center();
    auto hit = window.hitTest(p);
    if (!hit || !isOrInside(hit.get(), v)) return std::nullopt;
    return p;
}

std::string firstTextOf(const View& v) {
    if (auto* label = dynamic_cast<const Label*>(&v); label && !label->text().empty() && isShown(*label))
        return label->text();
    for (const auto& s : v.subviews())
        if (isShown(*s))
            if (auto text = firstTextOf(*s); !text.empty()) return text;
    return {};
}

bool isRow(const View& v) {
    return dynamic_cast<const TableViewCell*>(&v) || dynamic_cast<const CollectionViewCell*>(&v);
}

// What names a target across openings of its state: its identifier, its text, else its kind and
// the first text around it (a row's heart button is that row's).
std::string keyOf(const View& v, bool row) {
    if (!v.accessibilityIdentifier().empty()) return "#" + v.accessibilityIdentifier();
    if (auto text = row ? firstTextOf(v) : v.accessibilityText(); !text.empty())
        return (row ? "row " : "") + text;
    std::string key = v.layoutName();
    for (auto at = v.superview(); at; at = at->superview()) {
        if (auto text = firstTextOf(*at); !text.empty()) return key + " by " + text;
        if (isRow(*at)) break;
    }
    return key;
}

bool hasRecognizer(const View& v, bool longPress) {
    for (const auto& r : v.gestureRecognizers()) {
        if (!r->isEnabled()) continue;
        if (longPress ? dynamic_cast<LongPressGestureRecognizer*>(r.get()) != nullptr
                      : dynamic_cast<TapGestureRecognizer*>(r.get()) != nullptr)
            return true;
    }
    return false;
}

ScrollView* listOf(const View& v) {
    for (auto at = v.superview(); at; at = at->superview())
        if (auto* list = dynamic_cast<ScrollView*>(at.get())) return list;
    return nullptr;
}

TextField* focusedField(Window& window) {
    auto responder = window.firstResponder();
    if (auto* field = dynamic_cast<TextField*>(responder.get())) return field;
    if (auto* bar = dynamic_cast<SearchBar*>(responder.get())) return bar->searchTextField().get();
    return nullptr;
}

void typeText(Window& window, const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        window.sendKey(KeyPress{text.substr(i, len), modifierNone});
        i += len;
    }
}

void clearField(Window& window, const TextField& field) {
    std::size_t characters = 0;
    for (unsigned char c : field.text())
        if ((c & 0xC0) != 0x80) ++characters;
    for (std::size_t i = 0; i < characters; ++i)
        window.sendKey(KeyPress{KeyCommand::inputBackspace, modifierNone});
}

// The first word of at least three letters of a row's text, cut to four letters: a query the
// list answers.
std::optional<std::string> queryFrom(const std::string& text) {
    std::string word;
    for (char c : text + " ") {
        if (std::isalpha(static_cast<unsigned char>(c))) {
            word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            continue;
        }
        if (word.size() >= 3) return word.substr(0, 4);
        word.clear();
    }
    return std::nullopt;
}

} // namespace ui::explorer
