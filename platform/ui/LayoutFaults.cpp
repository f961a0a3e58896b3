#include "platform/ui/LayoutFaults.hpp"

#include <cmath>
#include <functional>
#include <iterator>
#include <map>

#include "platform/ui/Button.hpp"
#include "platform/ui/CollectionViewCell.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/PopoverPresentationController.hpp"
#include "platform/ui/ScrollView.hpp"
#include "platform/ui/TableViewCell.hpp"
#include "platform/ui/TextField.hpp"
#include "platform/ui/ViewController.hpp"
#include "platform/ui/Window.hpp"

namespace ui {
namespace {

// A view's rectangle that clips what is inside it (window coordinates), and whether scrolling
// brings the rest into it.
struct Clip {
    Rect visible;
    bool scrolls;
    // Scroll views around the clipping view (those inside it move its content under its edges).
    int scrollersAround = 0;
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

// The first text shown inside `v` (a field's own, else its placeholder).
std::string textInside(const View& v) {
    if (auto* label = dynamic_cast<const Label*>(&v); label && shows(v) && !label->text().empty())
        return label->text();
    if (auto* field = dynamic_cast<const TextField*>(&v); field && shows(v))
        if (const auto& text = field->text().empty() ? field->placeholder() : field->text(); !text.empty())
            return text;
    for (const auto& s : v.subviews())
        if (shows(*s))
            if (auto text = textInside(*s); !text.empty()) return text;
    return {};
}

std::string textOf(const View& v) {
    if (auto* label = dynamic_cast<const Label*>(&v)) return label->text();
    if (auto* button = dynamic_cast<const Button*>(&v); button && !button->accessibilityText().empty())
        return button->accessibilityText();
    if (!v.accessibilityIdentifier().empty()) return v.accessibilityIdentifier();
    if (dynamic_cast<const Button*>(&v)) return "a button";
    if (dynamic_cast<const ImageView*>(&v)) return "a picture";
    const std::string inside = textInside(v);
    if (dynamic_cast<const TableViewCell*>(&v) || dynamic_cast<const CollectionViewCell*>(&v))
        return inside.empty() ? "a row" : "the row " + inside;
    return inside.empty() ? "a view" : "the view of " + inside;
}

// Where a picture is drawn (window coordinates): a small image fitted into a wide view leaves the
// rest of it empty.
std::optional<Rect> drawnPicture(const ImageView& picture) {
    auto drawn = picture.imageFrame();
    if (!drawn) return std::nullopt;
    return picture.convertRectTo(drawn->intersection(picture.bounds()), nullptr);
}

// What a sibling may hide: the part of a label its text covers, a button's or a picture's frame.
std::optional<Rect> coverage(const View& v) {
    if (!shows(v)) return std::nullopt;
    if (auto* label = dynamic_cast<const Label*>(&v))
        return label->text().empty() ? std::nullopt
                                     : std::optional(v.convertRectTo(label->textFrame(), nullptr));
    if (auto* picture = dynamic_cast<const ImageView*>(&v)) return drawnPicture(*picture);
    if (dynamic_cast<const Button*>(&v)) return v.convertRectTo(v.bounds(), nullptr);
    return std::nullopt;
}

// Whether the platform draws the symbol (asked once a name).
bool drawable(const std::string& symbol) {
    static std::map<std::string, bool> known;
    auto [at, added] = known.try_emplace(symbol, false);
    if (added) at->second = graphics::hasSymbolDrawing(symbol);
    return at->second;
}

// How opaque a fill must be to hide what lies under it.
constexpr double hidingAlpha = 0.3;

// A view as drawn, for what it may hide and what may hide it: its part on screen (window
// coordinates), the window's subview it is drawn in (the screen, or a presentation over it), and
// the scroll views it lies in.
struct Drawn {
    View* view;
    std::size_t layer;
    std::vector<ScrollView*> scrollers;
    // What it shows that another view may hide: a text's ink, a picture, a row.
    std::optional<Rect> content;
    // Where it paints over what was drawn before: an opaque fill, a picture, a text's ink.
    std::optional<Rect> paint;
};

bool isRowView(const View& v) {
    return dynamic_cast<const TableViewCell*>(&v) || dynamic_cast<const CollectionViewCell*>(&v);
}

bool holds(const View& ancestor, const View& v) {
    for (const View* at = &v; at; at = at->superview().get())
        if (at == &ancestor) return true;
    return false;
}

// Whether the scroll views `under` lies in move it out from under `over` as the user scrolls on:
// the offset has room, in some direction, for the way out and for the covering view's own length
// besides. What lies within that length of the content's start or end is where the list rests
// (the first row below a search bar, the last one above an expand control) and must show there.
// An offset past the ends is no place to scroll from: the content springs back. (A view over it
// inside the same scroll view stays put when it is pinned, as headers and search bars are.)
bool scrollsOut(const std::vector<ScrollView*>& scrollers, const Rect& under, const Rect& over) {
    for (ScrollView* s : scrollers) {
        if (!s->isScrollEnabled()) continue;
        const Point at = s->contentOffset(), low = s->minimumContentOffset(),
                    high = s->maximumContentOffset();
        const bool restsY = at.y >= low.y - slack && at.y <= high.y + slack,
                   restsX = at.x >= low.x - slack && at.x <= high.x + slack;
        // Content moving down (the offset back towards its start), up, right or left.
        const double down = over.maxY() - under.minY() + over.height(),
                     up = under.maxY() - over.minY() + over.height(),
                     right = over.maxX() - under.minX() + over.width(),
                     left = under.maxX() - over.minX() + over.width();
        if (restsY && (at.y - low.y >= down - slack || high.y - at.y >= up - slack)) return true;
        if (restsX && (at.x - low.x >= right - slack || high.x - at.x >= left - slack)) return true;
    }
    return false;
}

// Whether `v`, or a view holding it below its common ancestor with `other`, covers nearly all of
// its screen (the root view of the nearest controller above it): an overlay that hides the
// screen on purpose (a help page over it), not a view in the way.
bool inOverlay(View& v, const View& other) {
    constexpr double most = 0.9;
    for (auto at = v.selfView(); at && !holds(*at, other); at = at->superview()) {
        std::shared_ptr<View> screen = at->superview();
        while (screen && screen->superview() && !screen->owningViewController())
            screen = screen->superview();
        if (!screen) break;
        const Rect mine = at->convertRectTo(at->bounds(), nullptr),
                   whole = screen->convertRectTo(screen->bounds(), nullptr);
        const Rect both = mine.intersection(whole);
        if (both.width() * both.height() >= most * whole.width() * whole.height()) return true;
    }
    return false;
}

// Views drawn later on the same screen over what another shows, and controls whose touch another
// view takes.
void coverFaults(Window& window, std::vector<LayoutFault>& out) {
    std::vector<Drawn> drawn;
    std::vector<std::pair<Control*, Drawn>> controls;
    std::vector<ScrollView*> scrollers;
    std::vector<Rect> clips{window.bounds()};
    std::size_t layer = 0;
    // A control takes touches when it and every view around it do.
    std::function<void(View&, double, bool)> visit = [&](View& v, double alpha, bool interactive) {
        if (!shows(v)) return;
        alpha *= v.alpha();
        interactive = interactive && v.isUserInteractionEnabled();
        const Rect frame = v.convertRectTo(v.bounds(), nullptr);
        const auto visible = [&](const Rect& r) -> std::optional<Rect> {
            const Rect in = r.intersection(clips.back());
            return in.width() > slack && in.height() > slack ? std::optional(in) : std::nullopt;
        };
        Drawn d{&v, layer, scrollers, std::nullopt, std::nullopt};
        if (auto* label = dynamic_cast<Label*>(&v); label && !label->text().empty()) {
            d.content = d.paint = visible(v.convertRectTo(label->textFrame(), nullptr));
        } else if (auto* button = dynamic_cast<Button*>(&v)) {
            if (!button->accessibilityText().empty() || button->currentImage())
                d.content = visible(v.convertRectTo(button->contentFrame(), nullptr));
            d.paint = d.content;
        } else if (auto* picture = dynamic_cast<ImageView*>(&v); picture && picture->image()) {
            d.content = d.paint = visible(*drawnPicture(*picture));
        } else if (isRowView(v)) {
            d.content = visible(frame);
        }
        if (auto fill = v.backgroundColor(); fill && fill->alpha * alpha >= hidingAlpha)
            d.paint = visible(frame);
        if (d.content || d.paint) drawn.push_back(d);
        if (auto* control = dynamic_cast<Control*>(&v); control && control->isEnabled() && interactive)
            if (auto at = visible(frame))
                controls.emplace_back(control, Drawn{&v, layer, scrollers, at, std::nullopt});
        auto* scroller = dynamic_cast<ScrollView*>(&v);
        if (scroller) scrollers.push_back(scroller);
        const bool clipping = v.clipsToBounds();
        if (clipping) clips.push_back(clips.back().intersection(frame));
        for (auto& s : std::vector(v.subviews())) {
            visit(*s, alpha, interactive);
            if (&v == &window) ++layer;
        }
        if (clipping) clips.pop_back();
        if (scroller) scrollers.pop_back();
    };
    visit(window, 1, true);
    // Hidden: drawn later over it, neither holding it nor held by it; nothing under an overlay.
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        const Drawn& under = drawn[i];
        if (!under.content) continue;
        const Drawn* first = nullptr;
        bool overlaid = false;
        for (std::size_t j = i + 1; j < drawn.size() && !overlaid; ++j) {
            const Drawn& over = drawn[j];
            if (over.layer != under.layer || !over.paint || !overlaps(*under.content, *over.paint) ||
                holds(*under.view, *over.view) || holds(*over.view, *under.view))
                continue;
            overlaid = inOverlay(*over.view, *under.view);
            if (!first && !scrollsOut(under.scrollers, *under.content, *over.paint)) first = &over;
        }
        if (first && !overlaid)
            out.push_back({LayoutFault::Kind::hidden, textOf(*under.view) + " under " + textOf(*first->view),
                           under.content->intersection(*first->paint)});
    }
    // Out of reach: a touch at the middle of what shows of the control lands on another view.
    for (const auto& [control, at] : controls) {
        auto hit = window.hitTest(at.content->center());
        if (!hit || holds(*control, *hit) || holds(*hit, *control)) continue;
        std::size_t hitLayer = 0;
        for (const auto& s : window.subviews()) {
            if (holds(*s, *hit)) break;
            ++hitLayer;
        }
        if (hitLayer != at.layer) continue;
        if (scrollsOut(at.scrollers, *at.content, hit->convertRectTo(hit->bounds(), nullptr)) ||
            inOverlay(*hit, *control))
            continue;
        out.push_back(
            {LayoutFault::Kind::outOfReach, textOf(*control) + " under " + textOf(*hit), *at.content});
    }
}

// The look a screen is seen in: that of the first opaque fill covering most of it (a screen may
// draw its theme's colours whatever its traits say), else its traits'.
UserInterfaceStyle seenLook(const ViewController& vc) {
    auto view = vc.viewIfLoaded();
    if (!view) return vc.traitCollection().userInterfaceStyle;
    const Rect whole = view->convertRectTo(view->bounds(), nullptr);
    std::function<std::optional<Color>(const View&)> fill = [&](const View& v) -> std::optional<Color> {
        if (!shows(v)) return std::nullopt;
        const Rect mine = v.convertRectTo(v.bounds(), nullptr).intersection(whole);
        if (mine.width() * mine.height() < 0.5 * whole.width() * whole.height()) return std::nullopt;
        if (auto c = v.backgroundColor(); c && c->alpha * v.alpha() >= 0.9) return c;
        for (const auto& s : v.subviews())
            if (auto c = fill(*s)) return c;
        return std::nullopt;
    };
    if (auto c = fill(*view))
        return 0.299 * c->red + 0.587 * c->green + 0.114 * c->blue > 0.5 ? UserInterfaceStyle::light
                                                                         : UserInterfaceStyle::dark;
    return vc.traitCollection().userInterfaceStyle;
}

// What a presentation shows unlike what it was opened from: a look (light, dark) other than its
// presenter's, a popover's arrow unlike its card (both as a user sees them, not by their names).
void lookFaults(Window& window, std::vector<LayoutFault>& out) {
    const auto name = [](const ViewController& vc) {
        auto view = vc.viewIfLoaded();
        const std::string text = view ? textInside(*view) : std::string();
        return text.empty() ? std::string("a screen") : "the screen of " + text;
    };
    for (auto presenter = window.rootViewController(); presenter;) {
        auto presented = presenter->presentedViewController();
        if (!presented) break;
        // The presenter's traits or what it draws: an alert in the system's look over a screen in
        // its theme's colours is as meant, and so is a sheet set to the theme's look.
        const auto look = presented->traitCollection().userInterfaceStyle;
        if (look != UserInterfaceStyle::unspecified &&
            look != presenter->traitCollection().userInterfaceStyle && look != seenLook(*presenter))
            out.push_back({LayoutFault::Kind::offLook,
                           name(*presented) + (look == UserInterfaceStyle::light ? " light" : " dark") +
                               " over " + name(*presenter),
                           window.bounds()});
        if (auto popover = std::dynamic_pointer_cast<PopoverPresentationController>(
                presented->presentationController())) {
            const auto arrow = popover->arrowColor(), card = popover->cardColor();
            const auto apart = [](const Color& a, const Color& b) {
                return std::abs(a.red - b.red) + std::abs(a.green - b.green) + std::abs(a.blue - b.blue) >
                       0.1;
            };
            if (arrow && card && popover->arrowView() && apart(*arrow, *card))
                out.push_back({LayoutFault::Kind::offLook,
                               "the arrow of " + name(*presented) + " unlike its card",
                               popover->arrowView()->convertRectTo(popover->arrowView()->bounds(), nullptr)});
        }
        presenter = presented;
    }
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
    case Kind::hidden:
        return "hidden: " + subject;
    case Kind::outOfReach:
        return "out of reach: " + subject;
    case Kind::offLook:
        return "off look: " + subject;
    case Kind::noDrawing:
        return "no drawing: " + subject;
    }
    return subject;
}

std::vector<LayoutFault> layoutFaults(Window& window, bool held) {
    window.layoutIfNeeded();
    std::vector<LayoutFault> out;
    std::vector<Clip> clips{{window.bounds(), false, 0}};
    // Scroll views around the view now, clipping or not.
    int scrollers = 0;
    std::function<void(View&)> visit = [&](View& v) {
        if (!shows(v)) return;
        const Rect frame = v.convertRectTo(v.bounds(), nullptr);
        std::optional<Rect> ink;
        std::optional<graphics::Image> picture;
        if (auto* image = dynamic_cast<ImageView*>(&v)) picture = image->image();
        if (auto* button = dynamic_cast<Button*>(&v)) picture = button->currentImage();
        if (picture && picture->isSymbol() && !drawable(picture->symbolName()))
            out.push_back({LayoutFault::Kind::noDrawing, picture->symbolName(), frame});
        if (auto* label = dynamic_cast<Label*>(&v); label && !label->text().empty()) {
            ink = v.convertRectTo(label->textFrame(), nullptr);
            // A label set to give up its head or middle keeps the part that matters on purpose
            // (the end of an expression being typed).
            const auto mode = label->lineBreakMode();
            const bool cutOnPurpose = mode == graphics::LineBreakMode::byTruncatingHead ||
                                      mode == graphics::LineBreakMode::byTruncatingMiddle;
            if (!cutOnPurpose && !label->showsWholeText())
                out.push_back({LayoutFault::Kind::cutShort, label->text(), frame});
        } else if (auto* button = dynamic_cast<Button*>(&v); button && !button->accessibilityText().empty()) {
            const Rect content = button->contentFrame();
            ink = v.convertRectTo(content, nullptr);
            if (!inside(content, v.bounds().inset(button->contentEdgeInsets())))
                out.push_back({LayoutFault::Kind::cutShort, button->accessibilityText(), frame});
        }
        if (ink) {
            // The nearest clip that does not hold the whole text: scrolled away, or cut off. A
            // scroll view reaching past a clip's edge (the window's) scrolls its content under it.
            bool scrolled = false;
            for (auto it = clips.rbegin(); it != clips.rend(); ++it) {
                if (inside(*ink, it->visible)) {
                    scrolled = scrolled || it->scrolls;
                    continue;
                }
                // A scroll view inside the clip, clipping or not, moves the text under its edge.
                if (!it->scrolls && !(scrolled || scrollers > it->scrollersAround))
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
        const bool scroller = dynamic_cast<ScrollView*>(&v) != nullptr;
        if (clipsChildren) clips.push_back({frame, scroller, scrollers});
        scrollers += scroller ? 1 : 0;
        for (auto& s : std::vector(v.subviews()))
            visit(*s);
        scrollers -= scroller ? 1 : 0;
        if (clipsChildren) clips.pop_back();
    };
    visit(window);
    if (!held) coverFaults(window, out);
    lookFaults(window, out);
    return out;
}

} // namespace ui
