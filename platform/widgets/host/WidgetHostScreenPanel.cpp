// The widget host window's side panel: a widget, then one of its parameters, then one of the
// choices the configuration extension offers (searched over the whole catalog where the parameter
// answers a search); the app's focus filter; the widget kinds to add.
#include "platform/foundation/StringFormat.hpp"
#include "platform/foundation/StringTable.hpp"
#include "platform/ui/ScrollView.hpp"
#include "platform/widgets/WidgetConfiguration.hpp"
#include "platform/widgets/host/FocusFilterSection.hpp"
#include "platform/widgets/host/PanelRows.hpp"
#include "platform/widgets/host/WidgetHostScreen.hpp"

namespace widgets {

using graphics::Font;
using graphics::FontWeight;

// Builds the whole panel from the current selection, choices and errors, so a method that changes
// one of these calls it afterwards. The row actions capture ids and values by copy and the screen
// weakly, because they run long after the loop variables here are gone.
void WidgetHostScreen::buildPanel() {
    if (!panel_) return;
    // Views missing from this list are dropped when PanelRows empties the content. The search box
    // goes in even when it may not be shown; the end of the parameter part decides that.
    auto kept = focusFilter_->keptViews();
    kept.push_back(optionSearch_.box);
    PanelRows rows(*panelContent_, dark_, kept);
    std::weak_ptr<WidgetHostScreen> weak = std::static_pointer_cast<WidgetHostScreen>(shared_from_this());

    rows.text(foundation::T("Configure"), Font::systemFont(22, FontWeight::bold), rows.labelColor(), 1);
    rows.space(10);
    for (const auto* error : {&kindsError_, &panelError_})
        if (*error) rows.errorText(**error);
    rows.heading(foundation::T("Widgets"));
    for (const auto& w : list_->widgets()) {
        auto d = descriptor(w.kind);
        const std::string id = w.id;
        rows.row(id + " · " + (d ? d->displayName : w.kind), w.family, selectedWidget_ == id,
                 "configure-" + id, [weak, id] {
                     // Compares when the tap is handled, not when the row was built: a tap on the
                     // selected widget closes it, a tap on another one moves the selection there.
                     if (auto self = weak.lock())
                         self->selectWidget(self->selectedWidget_ == id ? std::nullopt : std::optional(id));
                 });
    }
    // Whether this build placed the search box. As a kept view it stays in the panel otherwise.
    bool searching = false;
    // Points into list_, so nothing in this build may change the list. It is null without a
    // selection or when the widget is gone.
    const HostedWidget* widget = selectedWidget_ ? list_->find(*selectedWidget_) : nullptr;
    auto d = widget ? descriptor(widget->kind) : std::nullopt;
    // Until the kinds are loaded there is no descriptor, and the selected widget shows only its
    // remove row.
    if (widget && d) {
        rows.space(12);
        rows.heading(foundation::formatString(foundation::T("Parameters of Widget %@"), {widget->id}));
        const auto& definition = parameters(widget->kind);
        for (const auto& p : definition) {
            const std::string name = p.name;
            rows.row(p.title, WidgetConfiguration::valueText(widget->configuration, p).value_or("—"),
                     selectedParameter_ == name, "parameter-" + name, [weak, name] {
                         if (auto self = weak.lock())
                             self->selectParameter(self->selectedParameter_ == name ? std::nullopt
                                                                                    : std::optional(name));
                     });
        }
        // Null when the definition has no parameter of the selected name; no choices are shown
        // then.
        if (const auto* p = selectedParameter_
                                ? WidgetConfiguration::parameter(definition, *selectedParameter_)
                                : nullptr) {
            rows.space(12);
            if (p->kind == WidgetParameter::Kind::enumeration) {
                rows.heading(foundation::formatString(foundation::T("Choose %@"), {p->title}));
                // The selected case is found by address below, which needs caseFor to point into
                // p->cases and not at a copy.
                const auto* current =
                    p->caseFor(WidgetConfiguration::integerValue(widget->configuration, p->name));
                for (const auto& c : p->cases) {
                    // The value travels as text, since choose takes one string for both kinds of
                    // parameter: 3 becomes "3" here and 3 again there.
                    const std::string value = std::to_string(c.value);
                    rows.row(c.displayName, "", current == &c, "choice-" + value, [weak, value] {
                        if (auto self = weak.lock()) self->choose(value);
                    });
                }
            } else {
                // The choices offered first are a few; a search reaches the whole catalog.
                if (p->searchable) {
                    searching = true;
                    rows.place(optionSearch_.box, PanelRows::searchFieldHeight);
                    // Takes the keyboard once for each parameter chosen. While the box is in no
                    // window the wish is kept for a later build; once met it is cleared, so the
                    // rebuilds during typing do not ask for the keyboard again.
                    if (focusOptionSearch_ && optionSearch_.box->window()) {
                        focusOptionSearch_ = false;
                        optionSearch_.field->becomeFirstResponder();
                    }
                }
                if (optionsLoading_) rows.heading(foundation::T("Loading Choices…"));
                // Only said of a search that has been answered: not while a request runs, and not
                // for an empty list nobody searched.
                if (!optionsLoading_ && options_.empty() && !optionSearchText_.empty())
                    rows.secondaryText(foundation::T("No Currencies Found"));
                // While a new search runs these are still the former choices, shown under the
                // loading heading until the answer replaces them.
                for (const auto& section : options_) {
                    if (&section != &options_.front()) rows.space(8);
                    rows.heading(section.title.value_or(foundation::T("Choices")));
                    for (const auto& item : section.items) {
                        // The row is marked as selected by its shown text, compared with the text
                        // of the value the widget holds; the identifier only names the row.
                        const std::string shown = WidgetConfiguration::displayString(item);
                        rows.row(shown, WidgetConfiguration::subtitle(item),
                                 WidgetConfiguration::valueText(widget->configuration, *p) == shown,
                                 "choice-" + WidgetConfiguration::identifier(item), [weak, item] {
                                     if (auto self = weak.lock()) self->choose(item);
                                 });
                    }
                }
            }
        }
    }
    // Without this the box would stay where an earlier build put it, over the rows of this one.
    if (!searching) optionSearch_.box->removeFromSuperview();
    // Needs the widget but not its descriptor, so a widget whose kind the extension no longer
    // offers can still be removed.
    if (widget) {
        rows.space(12);
        const std::string id = widget->id;
        rows.row(foundation::formatString(foundation::T("Remove Widget %@"), {id}), "", false, "remove-" + id,
                 [weak, id] {
                     if (auto self = weak.lock()) self->removeWidget(id);
                 });
    }
    rows.space(12);
    // The section writes into the same rows, so it starts at the current height and the kinds
    // follow below it.
    focusFilter_->build(rows);
    rows.space(12);
    rows.heading(foundation::T(kindsLoading_ ? "Add a Widget (Loading…)" : "Add a Widget"));
    for (const auto& kind : kinds_) {
        if (&kind != &kinds_.front()) rows.space(8);
        rows.text(kind.displayName, Font::systemFont(15, FontWeight::semibold), rows.labelColor());
        rows.secondaryText(kind.description);
        for (const auto& family : kind.families) {
            // Copies for the action, as kinds_ may be replaced while the row is on screen.
            const std::string k = kind.kind, f = family;
            rows.row(family, foundation::T("Add"), false, "add-" + kind.kind + "-" + family, [weak, k, f] {
                if (auto self = weak.lock()) self->addWidget(k, f);
            });
        }
    }
    // Comes last, since the height is known only after the last row.
    panel_->setContentSize(rows.finish());
}

// An empty id closes the selection; checkFiles uses that for a widget that has vanished. The
// parameter and choices belonged to the former widget and go with it.
void WidgetHostScreen::selectWidget(const std::optional<std::string>& id) {
    selectedWidget_ = id;
    selectedParameter_.reset();
    options_.clear();
    panelError_.reset();
    buildPanel();
}

// The name and the search text are set before askOptions, which reads both, and the panel is built
// after it, so that the loading heading shows at once. An empty name closes the parameter:
// askOptions then sends nothing.
void WidgetHostScreen::selectParameter(const std::optional<std::string>& name) {
    selectedParameter_ = name;
    options_.clear();
    panelError_.reset();
    optionSearchText_.clear();
    optionSearch_.field->setText("");
    if (optionSearch_.field->isFirstResponder()) optionSearch_.field->resignFirstResponder();
    focusOptionSearch_ = true;
    askOptions();
    buildPanel();
}

// Runs as the user types. The former choices are not cleared, so the list does not flash empty
// between two letters.
void WidgetHostScreen::searchOptions(const std::string& text) {
    optionSearchText_ = text;
    askOptions();
    buildPanel();
}

void WidgetHostScreen::askOptions() {
    // A later choice or search makes an earlier request's answer stale.
    const std::uint64_t asked = ++optionsAsked_;
    // Reset before the early return below, so a parameter that needs no request does not inherit
    // the loading state of the one before.
    optionsLoading_ = false;
    const HostedWidget* widget = selectedWidget_ ? list_->find(*selectedWidget_) : nullptr;
    auto d = widget ? descriptor(widget->kind) : std::nullopt;
    const auto* p = widget && d && selectedParameter_
                        ? WidgetConfiguration::parameter(parameters(widget->kind), *selectedParameter_)
                        : nullptr;
    // An enumeration has its cases in the definition already; only object parameters are asked
    // for.
    if (!p || p->kind != WidgetParameter::Kind::object) return;
    optionsLoading_ = true;
    std::weak_ptr<WidgetHostScreen> weak = std::static_pointer_cast<WidgetHostScreen>(shared_from_this());
    std::optional<std::string> search;
    // No search text at all, rather than an empty one, asks for the choices offered first.
    if (p->searchable && !optionSearchText_.empty()) search = optionSearchText_;
    using Options = WidgetReply<std::vector<WidgetOptionSection>>;
    // The request gets copies of the class, name, search and configuration, so an edit of the list
    // meanwhile does not touch what is being asked.
    host_->request<Options>(
        [intentClass = d->intentClass, parameter = p->name, search,
         configuration = widget->configuration](const WidgetExtensionClient& client) {
            return client.options(intentClass, parameter, search, configuration);
        },
        [weak, asked](Options options) {
            auto self = weak.lock();
            // Typing "e" and then "eu" may send requests 4 and 5. Answer 4 finds optionsAsked_ at
            // 5 and is dropped, and the loading state stays until answer 5 comes.
            if (!self || self->optionsAsked_ != asked) return;
            self->optionsLoading_ = false;
            // On a failure the choices already shown stay, with the message above them.
            if (options.isSuccess())
                self->options_ = options.value();
            else
                self->panelError_ = options.error().message;
            self->buildPanel();
        });
}

// Takes a case's number as text for an enumeration, or an offered item as the extension gave it
// for an object. Does nothing unless the widget, its kind and the parameter are still known, as a
// tap may come after they changed.
void WidgetHostScreen::choose(const std::string& item) {
    const HostedWidget* widget = selectedWidget_ ? list_->find(*selectedWidget_) : nullptr;
    auto d = widget ? descriptor(widget->kind) : std::nullopt;
    if (!widget || !d || !selectedParameter_) return;
    const auto* p = WidgetConfiguration::parameter(parameters(widget->kind), *selectedParameter_);
    if (!p) return;
    auto edited = p->kind == WidgetParameter::Kind::enumeration
                      ? WidgetConfiguration::settingInteger(widget->configuration, d->intentClass, *p,
                                                            std::atoi(item.c_str()))
                      : WidgetConfiguration::settingObject(widget->configuration, d->intentClass, *p, item);
    // A refused edit leaves the list and its file as they were and only shows the message.
    if (edited.isFailure()) {
        panelError_ = edited.error();
        buildPanel();
        return;
    }
    list_->setConfiguration(widget->id, edited.value());
    saveAndShow();
}

} // namespace widgets
