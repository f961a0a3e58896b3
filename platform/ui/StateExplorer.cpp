#include "platform/ui/StateExplorer.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <unordered_set>
#include <utility>

#include "platform/ui/AlertController.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/CollectionViewCell.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/KeyCommand.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/LongPressGestureRecognizer.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/ScrollView.hpp"
#include "platform/ui/SearchBar.hpp"
#include "platform/ui/StateExplorerViews.hpp"
#include "platform/ui/TableViewCell.hpp"
#include "platform/ui/TapGestureRecognizer.hpp"
#include "platform/ui/TextField.hpp"
#include "platform/ui/ViewController.hpp"
#include "platform/ui/Window.hpp"

namespace ui {
namespace {

// Rows tapped in one list at most, and rows in a row that opened nothing new before the rest of
// the list is left alone (a picker's rows all pick and close); the rows whose controls are
// tapped too (the rest hold the same).
constexpr std::size_t rowsPerList = 12, repeatsPerList = 3, rowsWithControls = 12;
// Scroll views scrolled to their ends on one state, items a held finger slides over, and views of
// one kind held on one state (the keys of a keypad hold alike, its function keys each their own).
constexpr std::size_t scrollViewsPerState = 8, itemsPerHold = 8, holdsPerKind = 6;
// Typed into every focused field: long enough to outgrow any field; and a query no list answers.
const std::string longText = "1234567890123456789012345678901234567890";
const std::string missingQuery = "zqxjzq";

std::string stepLabel(const StateExplorer::Step& step) {
    if (step.kind == StateExplorer::Step::Kind::type) return "typed \"" + step.text + "\"";
    std::string out = step.key.starts_with("#") ? step.key.substr(1) : step.key;
    if (step.occurrence > 0) out += " (" + std::to_string(step.occurrence + 1) + ")";
    return out;
}

std::string nameOf(const StateExplorer::Path& path) {
    std::string out;
    for (const auto& step : path)
        out += (out.empty() ? "" : " > ") + stepLabel(step);
    return out;
}

StateExplorer::Path plus(StateExplorer::Path path, StateExplorer::Step step) {
    path.push_back(std::move(step));
    return path;
}

} // namespace

// What a state is made of: the presentations over the window's root, each with its navigation
// stacks; an open menu; the focused responder. Two states of the same structure are one screen.
struct StateExplorer::Structure {
    struct Level {
        std::weak_ptr<ViewController> controller;
        std::vector<std::pair<std::weak_ptr<NavigationController>, std::size_t>> stacks;
    };
    std::vector<Level> levels;
    std::weak_ptr<Responder> responder;
    std::string responderText;
    bool menu = false;
    std::string text;
    // The screen on top, the field it edits and its menu: a screen explored once wherever it opens.
    std::string screen;

    bool operator==(const Structure& other) const { return text == other.text; }
    // How far it is opened: presentations, pushed screens, a menu, a field being edited.
    std::size_t depth() const {
        std::size_t out = levels.size() + (menu ? 1 : 0) + (responderText.empty() ? 0 : 1);
        for (const auto& level : levels)
            for (const auto& stack : level.stacks)
                out += stack.second;
        return out;
    }

    static Structure of(Window& window) {
        Structure s;
        std::function<std::string(const std::shared_ptr<ViewController>&, Level&)> describe =
            [&](const std::shared_ptr<ViewController>& vc, Level& level) {
                std::string out = typeName(typeid(*vc));
                if (!vc->title().empty()) out += "'" + vc->title() + "'";
                if (auto nav = std::dynamic_pointer_cast<NavigationController>(vc)) {
                    level.stacks.emplace_back(nav, nav->viewControllers().size());
                    out += "[";
                    for (const auto& child : nav->viewControllers())
                        out += describe(child, level) + ",";
                    return out + "]";
                }
                if (!vc->children().empty()) {
                    out += "{";
                    for (const auto& child : vc->children())
                        out += describe(child, level) + ",";
                    out += "}";
                }
                return out;
            };
        for (auto vc = window.rootViewController(); vc; vc = vc->presentedViewController()) {
            Level level;
            level.controller = vc;
            s.text += describe(vc, level) + " / ";
            s.levels.push_back(std::move(level));
        }
        if (!s.levels.empty())
            if (auto top = s.levels.back().controller.lock()) {
                while (auto nav = std::dynamic_pointer_cast<NavigationController>(top)) {
                    if (!nav->topViewController()) break;
                    top = nav->topViewController();
                }
                // Its kind and title; an alert's title and message.
                s.screen = typeName(typeid(*top)) + " '" + top->title() + "'";
                if (auto* alert = dynamic_cast<AlertController*>(top.get()))
                    s.screen +=
                        " '" + alert->title().value_or("") + "' '" + alert->message().value_or("") + "'";
            }
        if (const auto& menu = window.presentedMenu()) {
            s.menu = true;
            s.text += "menu '" + menu->title + "' " + std::to_string(menu->children.size());
            s.screen += " menu " + menu->title;
        }
        // Editing a field is a state of its own; other responders (a keypad taking keys) are not.
        if (auto responder = window.firstResponder();
            responder &&
            (dynamic_cast<TextField*>(responder.get()) || dynamic_cast<SearchBar*>(responder.get()))) {
            s.responder = responder;
            s.responderText = typeName(typeid(*responder));
            s.text += " | " + s.responderText;
            s.screen += " | " + s.responderText;
        }
        return s;
    }
};

// A screen pushed since the state: back to the stack's depth then. False when none was.
bool StateExplorer::popToDepth(const Structure& now, const Structure& here) {
    for (std::size_t i = 0; i < std::min(now.levels.size(), here.levels.size()); ++i) {
        const auto& stacks = now.levels[i].stacks;
        for (std::size_t j = 0; j < stacks.size() && j < here.levels[i].stacks.size(); ++j) {
            auto nav = stacks[j].first.lock();
            const std::size_t depth = here.levels[i].stacks[j].second;
            if (!nav || nav->viewControllers().size() <= depth || depth == 0) continue;
            auto kept = nav->viewControllers();
            kept.resize(depth);
            nav->setViewControllers(kept, false);
            return true;
        }
    }
    return false;
}

// Something a finger can tap on the state, found again by its key after the state is reopened.
struct StateExplorer::Target {
    std::string key;
    std::size_t occurrence = 0;
    std::weak_ptr<View> view;
    Point point;
    bool row = false;
    bool holdable = false;
    const View* list = nullptr;

    Step step() const { return Step{Step::Kind::tap, key, occurrence, {}, point.x, point.y}; }

    static std::vector<Target> of(Window& window) {
        window.layoutIfNeeded();
        std::vector<Target> out;
        std::map<std::string, std::size_t> seen;
        auto add = [&](Target t) {
            t.occurrence = seen[t.key]++;
            out.push_back(std::move(t));
        };
        if (auto menu = window.menuLayout()) {
            for (const auto& row : menu->rows)
                if (row.isEnabled())
                    add(Target{"menu: " + row.text, 0, {}, row.frame.center(), false, false, nullptr});
            return out;
        }
        // Rows of one list are much alike: only the first rows are targets, the controls of fewer
        // still, and only the first row is held.
        std::map<const View*, std::size_t> rows;
        std::map<std::string, std::size_t> holds;
        std::function<void(View&, const View*, std::size_t)> walk = [&](View& v, const View* list,
                                                                        std::size_t rowIndex) {
            if (!explorer::isShown(v)) return;
            const auto* control = dynamic_cast<Control*>(&v);
            const bool row = explorer::isRow(v);
            if (row) {
                list = explorer::listOf(v);
                rowIndex = rows[list]++;
                if (rowIndex >= rowsPerList) return;
            }
            const bool inRow = list != nullptr && !row;
            if (((control && control->isEnabled()) || row || explorer::hasRecognizer(v, false) ||
                 explorer::hasRecognizer(v, true)) &&
                !(inRow && rowIndex >= rowsWithControls)) {
                if (auto point = explorer::touchPointOf(window, v)) {
                    Target t;
                    t.key = explorer::keyOf(v, row);
                    t.view = v.selfView();
                    t.point = *point;
                    t.row = row;
                    t.list = list;
                    t.holdable = (dynamic_cast<Button*>(&v) || explorer::hasRecognizer(v, true)) &&
                                 rowIndex == 0 && holds[typeid(v).name()]++ < holdsPerKind;
                    add(std::move(t));
                }
            }
            for (const auto& s : std::vector(v.subviews()))
                walk(*s, list, rowIndex);
        };
        walk(window, nullptr, 0);
        // Each list's rows in reading order, top to bottom, as a user meets them; the rest stays.
        std::map<const View*, std::vector<std::size_t>> slots;
        for (std::size_t i = 0; i < out.size(); ++i)
            if (out[i].row) slots[out[i].list].push_back(i);
        for (const auto& [list, at] : slots) {
            std::vector<Target> rows;
            for (std::size_t i : at)
                rows.push_back(out[i]);
            std::stable_sort(rows.begin(), rows.end(), [](const Target& a, const Target& b) {
                return a.point.y < b.point.y - 1 ||
                       (std::abs(a.point.y - b.point.y) <= 1 && a.point.x < b.point.x);
            });
            for (std::size_t k = 0; k < at.size(); ++k)
                out[at[k]] = rows[k];
        }
        return out;
    }

    // By its key; else a target of the same kind at the same place (its texts changed since, as a
    // currency button's name does when another currency was picked).
    static std::optional<Target> find(Window& window, const Step& step) {
        const auto targets = of(window);
        for (const auto& t : targets)
            if (t.key == step.key && t.occurrence == step.occurrence) return t;
        const auto kind = [](const std::string& key) { return key.substr(0, key.find(" by ")); };
        for (const auto& t : targets)
            if (!t.key.starts_with("#") && kind(t.key) == kind(step.key) &&
                std::abs(t.point.x - step.x) < 2 && std::abs(t.point.y - step.y) < 2)
                return t;
        return std::nullopt;
    }
};

StateExplorer::StateExplorer(Setup setup) : setup_(std::move(setup)) {}

StateExplorer::~StateExplorer() = default;

Window& StateExplorer::window() {
    return *window_;
}

std::size_t StateExplorer::explore() {
    explored_.clear();
    checks_ = 0;
    window_ = &setup_.open();
    visit({}, 0);
    return checks_;
}

void StateExplorer::check(const std::string& state, bool held) {
    ++checks_;
    setup_.check(window(), state, held);
}

void StateExplorer::visit(const Path& path, int depth) {
    const Structure here = Structure::of(window());
    explored_.insert(here.screen);
    if (std::getenv("SWEEP_TRACE")) std::fprintf(stderr, "  screen %s\n", here.screen.c_str());
    check(nameOf(path));
    scrollToEnds(path, here);
    if (explorer::focusedField(window())) typeInto(path, here);
    std::map<const View*, std::size_t> repeats;
    if (std::getenv("SWEEP_TRACE"))
        for (const auto& target : Target::of(window()))
            std::fprintf(stderr, "  target %s #%zu at %.0f,%.0f\n", target.key.c_str(), target.occurrence,
                         target.point.x, target.point.y);
    // Found again before each use: going back may have opened the state afresh.
    for (const auto& planned : Target::of(window())) {
        if (planned.row && repeats[planned.list] >= repeatsPerList) continue;
        if (!return_(path, here)) return;
        auto target = Target::find(window(), planned.step());
        if (target && target->holdable) {
            hold(path, here, *target);
            if (!return_(path, here)) return;
            target = Target::find(window(), planned.step());
        }
        if (!target) continue;
        const bool opened = tap(path, here, *target, depth);
        if (planned.row) repeats[planned.list] = opened ? 0 : repeats[planned.list] + 1;
    }
}

void StateExplorer::scrollToEnds(const Path& path, const Structure& here) {
    std::vector<std::weak_ptr<ScrollView>> lists;
    std::function<void(View&)> walk = [&](View& v) {
        if (!explorer::isShown(v) || lists.size() >= scrollViewsPerState) return;
        if (auto* list = dynamic_cast<ScrollView*>(&v); list && list->isScrollEnabled()) {
            const Point low = list->minimumContentOffset(), high = list->maximumContentOffset();
            if ((high.y - low.y > 1 || high.x - low.x > 1) && explorer::touchPointOf(window(), v))
                lists.push_back(v.self<ScrollView>());
        }
        for (const auto& s : std::vector(v.subviews()))
            walk(*s);
    };
    walk(window());
    for (const auto& weak : lists) {
        auto list = weak.lock();
        if (!list || !return_(path, here)) continue;
        // Along its longer way, the other left as it is; again while laying out the content
        // there moves its end (rows placed, sizes measured).
        const Point before = list->contentOffset();
        const bool vertical = list->maximumContentOffset().y - list->minimumContentOffset().y > 1;
        for (int round = 0; round < 4; ++round) {
            const Point high = list->maximumContentOffset(), at = list->contentOffset();
            const Point end = vertical ? Point{at.x, high.y} : Point{high.x, at.y};
            if (round > 0 && std::abs(end.x - at.x) < 1 && std::abs(end.y - at.y) < 1) break;
            list->setContentOffset(end, false);
            setup_.settle();
        }
        check(nameOf(path) + (path.empty() ? "" : " ") + "(scrolled to the end of " + list->layoutName() +
              ")");
        if (auto still = weak.lock()) {
            still->setContentOffset(before, false);
            setup_.settle();
        }
    }
}

void StateExplorer::typeInto(const Path& path, const Structure& here) {
    std::vector<std::string> texts{longText};
    // Over a list: a query made of a row's text, and one no row answers.
    std::optional<std::string> query;
    for (const auto& t : Target::of(window()))
        if (auto v = t.view.lock(); t.row && v)
            if (auto q = explorer::queryFrom(explorer::firstTextOf(*v))) query = q;
    if (query) {
        texts.push_back(*query);
        texts.push_back(missingQuery);
    }
    for (const auto& text : texts) {
        if (!return_(path, here)) return;
        auto* field = explorer::focusedField(window());
        if (!field) return;
        explorer::clearField(window(), *field);
        explorer::typeText(window(), text);
        setup_.settle();
        check(nameOf(plus(path, Step{Step::Kind::type, {}, 0, text})));
        if (auto* again = explorer::focusedField(window())) explorer::clearField(window(), *again);
        setup_.settle();
    }
}

void StateExplorer::hold(const Path& path, const Structure& here, const Target& target) {
    auto view = target.view.lock();
    if (!view) return;
    // What shows before the finger goes down; what the hold shows besides is new.
    std::unordered_set<const View*> before;
    std::function<void(View&)> collect = [&](View& v) {
        if (!explorer::isShown(v)) return;
        before.insert(&v);
        for (const auto& s : v.subviews())
            collect(*s);
    };
    collect(window());
    window().sendTouch(TouchPhase::began, target.point, 1);
    setup_.settle();
    std::vector<std::pair<std::weak_ptr<View>, std::string>> items;
    std::function<void(View&)> fresh = [&](View& v) {
        if (!explorer::isShown(v)) return;
        if (!before.count(&v) && items.size() < itemsPerHold && v.isUserInteractionEnabled())
            if (auto text = explorer::firstTextOf(v);
                !text.empty() && explorer::touchPointOf(window(), v) && !dynamic_cast<Label*>(&v))
                items.emplace_back(v.selfView(), text);
        for (const auto& s : std::vector(v.subviews()))
            fresh(*s);
    };
    fresh(window());
    const std::string held = nameOf(plus(path, target.step())) + " (held)";
    if (!items.empty() || !(Structure::of(window()) == here)) check(held, true);
    for (const auto& [weak, text] : items) {
        auto item = weak.lock();
        if (!item) continue;
        auto r = explorer::visibleRectOf(*item);
        if (!r) continue;
        window().sendTouch(TouchPhase::moved, r->center(), 1);
        setup_.settle();
        check(held.substr(0, held.size() - 1) + ", over " + text + ")", true);
    }
    window().sendTouch(TouchPhase::cancelled, target.point, 1);
    setup_.settle();
}

bool StateExplorer::tap(const Path& path, const Structure& here, const Target& target, int depth) {
    auto view = target.view.lock();
    if (!view && !target.key.starts_with("menu: ")) return false;
    window().tap(target.point);
    setup_.settle();
    const Path next = plus(path, target.step());
    const Structure after = Structure::of(window());
    const bool opened = after.depth() > here.depth();
    if (after == here || explored_.count(after.screen)) {
        check(nameOf(next));
    } else if (depth + 1 > setup_.depth) {
        // Too deep to explore; a field it opened (a search) is still typed into.
        check(nameOf(next));
        if (explorer::focusedField(window()) && after.responderText != here.responderText) {
            explored_.insert(after.screen);
            typeInto(next, after);
        }
    } else {
        visit(next, depth + 1);
    }
    return opened;
}

bool StateExplorer::return_(const Path& path, const Structure& here) {
    // Closes what opened since the state, outermost first, then takes the focus back.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const Structure now = Structure::of(window());
        if (now == here) return true;
        bool acted = true;
        if (now.menu && !here.menu) {
            window().dismissMenu();
        } else if (now.levels.size() > here.levels.size()) {
            auto opened = now.levels[here.levels.size()].controller.lock();
            auto presenter = opened ? opened->presentingViewController() : nullptr;
            if (presenter)
                presenter->dismiss(false);
            else
                acted = false;
        } else if (popToDepth(now, here)) {
        } else if (auto responder = now.responder.lock();
                   responder && now.responderText != here.responderText) {
            responder->resignFirstResponder();
        } else if (auto editing = here.responder.lock(); editing && now.responderText != here.responderText) {
            // The field the state was editing, still there: back into it.
            editing->becomeFirstResponder();
        } else {
            acted = false;
        }
        if (!acted) break;
        setup_.settle();
    }
    if (Structure::of(window()) == here) return true;
    if (replay(path) && Structure::of(window()) == here) return true;
    if (setup_.lost) setup_.lost(nameOf(path));
    return false;
}

bool StateExplorer::replay(const Path& path) {
    window_ = &setup_.open();
    for (const auto& step : path)
        if (!perform(step)) return false;
    return true;
}

bool StateExplorer::perform(const Step& step) {
    if (step.kind == Step::Kind::type) {
        explorer::typeText(window(), step.text);
    } else {
        auto target = Target::find(window(), step);
        if (!target) return false;
        window().tap(target->point);
    }
    setup_.settle();
    return true;
}

} // namespace ui
