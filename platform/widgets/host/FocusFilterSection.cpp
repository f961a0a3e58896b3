/*
 * Keeps the section's state between rebuilds and draws it as rows. Taps and typing change the
 * state and send requests through the host; the replies store settings, currencies or an error,
 * and changed_() then has the panel built again from that state. Replies and row taps hold weak
 * pointers, so one that arrives after the section is gone does nothing. This needs the section to
 * be owned by a shared_ptr.
 */
#include "platform/widgets/host/FocusFilterSection.hpp"

#include "platform/foundation/StringFormat.hpp"
#include "platform/foundation/StringTable.hpp"

namespace widgets {

using graphics::Font;
using graphics::FontWeight;

FocusFilterSection::FocusFilterSection(std::shared_ptr<WidgetHost> host, bool dark,
                                       std::function<void()> changed)
    : host_(std::move(host)), dark_(dark), changed_(std::move(changed)) {
    search_ = makeSearchField("focus-search", foundation::T("Search Currencies"), dark_,
                              [this](const std::string& text) { search(text); });
}

// Loading, choosing and clearing share this path, as each is answered with the whole settings. A
// failure keeps the earlier settings and only records the message, so build() can show both.
void FocusFilterSection::ask(std::function<Reply(const WidgetExtensionClient&)> work) {
    host_->request<Reply>(std::move(work), [weak = weak()](Reply reply) {
        auto self = weak.lock();
        if (!self) return;
        if (reply.isSuccess()) {
            self->settings_ = reply.value();
            self->error_.reset();
            // Taken after the extension has answered, so checkFile() does not mistake the
            // section's own change for one made elsewhere.
            self->fileSeen_ = fileSignature(self->settings_->file);
        } else {
            self->error_ = reply.error().message;
        }
        self->changed_();
    });
}

void FocusFilterSection::load() {
    ask([](const WidgetExtensionClient& client) { return client.focusFilter(); });
}

void FocusFilterSection::checkFile() {
    // Does nothing until settings have arrived, as they name the file. A deleted file has an empty
    // signature and so counts as changed too. After a failed reload fileSeen_ is still the old
    // one, and the next check asks again.
    if (settings_ && fileSignature(settings_->file) != fileSeen_) load();
}

void FocusFilterSection::select(const std::optional<std::string>& parameter) {
    selected_ = parameter;
    searchText_.clear();
    search_.field->setText("");
    // Dropping the old list makes the next build show the loading heading instead of results for
    // an earlier search.
    currencies_.clear();
    const auto* p = parameter && settings_ ? settings_->parameter(*parameter) : nullptr;
    if (p && p->kind == FocusFilterParameter::Kind::entity) {
        // The search box may not be in a window yet, so the focus is only requested here and taken
        // in buildChoices().
        focusSearch_ = true;
        askCurrencies();
    } else if (search_.field->isFirstResponder()) {
        search_.field->resignFirstResponder();
    }
    changed_();
}

void FocusFilterSection::search(const std::string& text) {
    searchText_ = text;
    askCurrencies();
    changed_();
}

void FocusFilterSection::askCurrencies() {
    // A later search makes an earlier answer stale.
    const std::uint64_t asked = ++currenciesAsked_;
    currenciesLoading_ = true;
    using Choices = WidgetReply<std::vector<FocusFilterChoice>>;
    // An empty field is sent as no text at all, which asks for the suggestions.
    std::optional<std::string> text;
    if (!searchText_.empty()) text = searchText_;
    host_->request<Choices>(
        [text](const WidgetExtensionClient& client) { return client.focusFilterCurrencies(text); },
        [weak = weak(), asked](Choices choices) {
            // Typing "e" and then "eu" sends requests 1 and 2. The answer to 1 finds the counter
            // at 2 and is dropped, whichever comes first, and the loading flag stays set until 2
            // is answered.
            auto self = weak.lock();
            if (!self || self->currenciesAsked_ != asked) return;
            self->currenciesLoading_ = false;
            if (choices.isSuccess())
                self->currencies_ = choices.value();
            else
                self->error_ = choices.error().message;
            self->changed_();
        });
}

void FocusFilterSection::choose(const std::string& value) {
    // Taps are posted to the run loop, so a second one can arrive after the first has already
    // closed the choices.
    if (!selected_) return;
    const std::string name = *selected_;
    selected_.reset();
    if (search_.field->isFirstResponder()) search_.field->resignFirstResponder();
    ask([name, value](const WidgetExtensionClient& client) {
        return client.setFocusFilter({{name, value}});
    });
    // Closes the choices at once; the new value appears when the reply brings the settings.
    changed_();
}

void FocusFilterSection::clear() {
    selected_.reset();
    ask([](const WidgetExtensionClient& client) { return client.clearFocusFilter(); });
    changed_();
}

void FocusFilterSection::build(PanelRows& rows) {
    rows.heading(foundation::T("Focus Filter"));
    if (!settings_) {
        if (error_)
            rows.errorText(*error_);
        else
            rows.secondaryText(foundation::T("Loading…"));
        // The box survives a rebuild as a kept view, so each path that does not place it has to
        // remove it.
        search_.box->removeFromSuperview();
        return;
    }
    rows.text(settings_->title, Font::systemFont(15, FontWeight::semibold), rows.labelColor());
    rows.text(settings_->summaryTitle, Font::systemFont(13), rows.labelColor());
    rows.secondaryText(settings_->summarySubtitle);
    if (settings_->problem) rows.errorText(*settings_->problem);
    if (error_) rows.errorText(*error_);
    rows.space(4);
    const FocusFilterParameter* chosen = nullptr;
    for (const auto& p : settings_->parameters) {
        const std::string name = p.name;
        // With nothing selected this matches no name. A selected name missing from newly loaded
        // settings leaves chosen null, and no choices are drawn.
        const bool selected = selected_ == name;
        if (selected) chosen = &p;
        rows.row(p.title, p.value ? p.value->title : "—", selected, "focus-parameter-" + name,
                 [weak = weak(), name, selected] {
                     // Tapping the selected row again passes no parameter, which closes its
                     // choices.
                     if (auto self = weak.lock()) self->select(selected ? std::nullopt : std::optional(name));
                 });
    }
    if (chosen)
        buildChoices(rows, *chosen);
    else
        search_.box->removeFromSuperview();
    rows.space(12);
    rows.row(foundation::T("Clear Focus Filter"), "", false, "focus-clear", [weak = weak()] {
        if (auto self = weak.lock()) self->clear();
    });
}

void FocusFilterSection::buildChoices(PanelRows& rows, const FocusFilterParameter& parameter) {
    rows.space(12);
    auto choiceRow = [&](const FocusFilterChoice& c, const std::string& detail) {
        const bool current = parameter.value && parameter.value->value == c.value;
        const std::string value = c.value;
        rows.row(c.title, detail, current, "focus-choice-" + (value.empty() ? "none" : value),
                 [weak = weak(), value] {
                     if (auto self = weak.lock()) self->choose(value);
                 });
    };
    if (parameter.kind == FocusFilterParameter::Kind::enumeration) {
        search_.box->removeFromSuperview();
        rows.heading(foundation::formatString(foundation::T("Choose %@"), {parameter.title}));
        for (const auto& c : parameter.cases)
            choiceRow(c, "");
        return;
    }
    rows.place(search_.box, PanelRows::searchFieldHeight);
    // Without a window the flag stays set for a later build. Once used it is cleared, so further
    // rebuilds do not pull the focus back.
    if (focusSearch_ && search_.box->window()) {
        focusSearch_ = false;
        search_.field->becomeFirstResponder();
    }
    // An empty value unsets the currency.
    if (parameter.value) choiceRow({"", foundation::T("None"), std::nullopt}, "");
    // While a new search runs, the previous results stay visible; the loading heading appears only
    // when there are none.
    if (currenciesLoading_ && currencies_.empty()) {
        rows.heading(foundation::T("Loading Choices…"));
        return;
    }
    rows.heading(foundation::T(searchText_.empty() ? "Suggestions" : "Results"));
    if (currencies_.empty()) rows.secondaryText(foundation::T("No Currencies Found"));
    for (const auto& c : currencies_)
        choiceRow(c, c.subtitle.value_or(""));
}

} // namespace widgets
