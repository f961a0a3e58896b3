#include "platform/ui/LayoutFaults.hpp"

#include <functional>
#include <iterator>

#include "platform/ui/Button.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/ScrollView.hpp"
#include "platform/ui/Window.hpp"

namespace ui {
namespace {

// A view's rectangle that clips what is inside it (window coordinates), and whether scrolling
// brings the rest into it.
struct Clip {
    Rect visible;
    bool scrolls;
};

// Less than this much of a text outside its clip, or under another view, goes unseen.
constexpr double slack = 1;

bool inside(const Rect& inner, const Rect& outer) {
    return inner.minX() >= outer.minX() - slack && inner.minY() >= outer.minY() - slack &&
           inner.maxX() <= outer.maxX() + slack && inner.maxY() <= outer.maxY() + slack;
}

bool overlaps(const Rect& a, const Rect& b) {
    Rect both = a.intersection(b);
    return both.width() > 2 * slack && both.height() > 2 * slack;
}

bool shows(const View& v) {
    return !v.isHidden() && v.alpha() > 0.01 && v.bounds().width() > 0 && v.bounds().height() > 0;
}

std::string textOf(const View& v) {
    if (auto* label = dynamic_cast<const Label*>(&v)) return label->text();
    if (auto* button = dynamic_cast<const Button*>(&v); button && !button->accessibilityText().empty())
        return button->accessibilityText();
    if (!v.accessibilityIdentifier().empty()) return v.accessibilityIdentifier();
    if (dynamic_cast<const Button*>(&v)) return "a button";
    return dynamic_cast<const ImageView*>(&v) ? "a picture" : "a view";
}

// What a sibling may hide: the part of a label its text covers, a button's or a picture's frame.
std::optional<Rect> coverage(const View& v) {
    if (!shows(v)) return std::nullopt;
    if (auto* label = dynamic_cast<const Label*>(&v))
        return label->text().empty() ? std::nullopt
                                     : std::optional(v.convertRectTo(label->textFrame(), nullptr));
    if (auto* picture = dynamic_cast<const ImageView*>(&v))
        return picture->image() ? std::optional(v.convertRectTo(v.bounds(), nullptr)) : std::nullopt;
    if (dynamic_cast<const Button*>(&v)) return v.convertRectTo(v.bounds(), nullptr);
    return std::nullopt;
}

} // namespace

std::string LayoutFault::description() const {
    switch (kind) {
    case Kind::cutShort:
        return "cut short: " + subject;
    case Kind::cutOff:
        return "cut off: " + subject;
    case Kind::overlap:
        return "overlap: " + subject;
    }
    return subject;
}

std::vector<LayoutFault> layoutFaults(Window& window) {
    window.layoutIfNeeded();
    std::vector<LayoutFault> out;
    std::vector<Clip> clips{{window.bounds(), false}};
    std::function<void(View&)> visit = [&](View& v) {
        if (!shows(v)) return;
        const Rect frame = v.convertRectTo(v.bounds(), nullptr);
        std::optional<Rect> ink;
        if (auto* label = dynamic_cast<Label*>(&v); label && !label->text().empty()) {
            ink = v.convertRectTo(label->textFrame(), nullptr);
            if (!label->showsWholeText()) out.push_back({LayoutFault::Kind::cutShort, label->text(), frame});
        } else if (auto* button = dynamic_cast<Button*>(&v); button && !button->accessibilityText().empty()) {
            const Rect content = button->contentFrame();
            ink = v.convertRectTo(content, nullptr);
            if (!inside(content, v.bounds().inset(button->contentEdgeInsets())))
                out.push_back({LayoutFault::Kind::cutShort, button->accessibilityText(), frame});
        }
        if (ink) {
            // The nearest clip that does not hold the whole text: scrolled away, or cut off. A
            // scroll view reaching past the window's edge scrolls its content out from under it.
            bool scrolled = false;
            for (auto it = clips.rbegin(); it != clips.rend(); ++it) {
                if (inside(*ink, it->visible)) {
                    scrolled = scrolled || it->scrolls;
                    continue;
                }
                const bool windowEdge = it == std::prev(clips.rend());
                if (!it->scrolls && !(windowEdge && scrolled))
                    out.push_back({LayoutFault::Kind::cutOff, textOf(v), *ink});
                break;
            }
        }
        // Siblings drawn later lie over earlier ones.
        const auto& subs = v.subviews();
        for (std::size_t i = 0; i < subs.size(); ++i) {
            auto under = coverage(*subs[i]);
            if (!under) continue;
            const bool text = dynamic_cast<Label*>(subs[i].get()) != nullptr;
            const bool picture = dynamic_cast<ImageView*>(subs[i].get()) != nullptr;
            for (std::size_t j = i + 1; j < subs.size(); ++j) {
                auto over = coverage(*subs[j]);
                if (!over || !overlaps(*under, *over)) continue;
                // Over a text, anything; over a picture, another picture or a button that covers
                // only part of it.
                const bool partPicture =
                    picture &&
                    (dynamic_cast<ImageView*>(subs[j].get()) || dynamic_cast<Button*>(subs[j].get())) &&
                    !inside(*under, *over) && !inside(*over, *under);
                if (text || partPicture)
                    out.push_back({LayoutFault::Kind::overlap, textOf(*subs[j]) + " over " + textOf(*subs[i]),
                                   under->intersection(*over)});
            }
        }
        const bool clipsChildren = v.clipsToBounds();
        if (clipsChildren) clips.push_back({frame, dynamic_cast<ScrollView*>(&v) != nullptr});
        for (auto& s : std::vector(v.subviews()))
            visit(*s);
        if (clipsChildren) clips.pop_back();
    };
    visit(window);
    return out;
}

} // namespace ui
