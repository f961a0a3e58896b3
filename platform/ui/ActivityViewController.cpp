/*
 * Builds a share sheet with a preview of the shared text, a notice line, a button for each
 * destination on offer and Cancel. A tap leads to copyAndConfirm() or complete(), which carry out
 * the choice through perform() and normally end in finish(), where the sheet is dismissed and
 * completionWithItemsHandler is told. finishing_ blocks further taps and Escape once the outcome
 * is settled. The mail client is shared by the whole process behind a mutex, while the other state
 * belongs to one controller.
 */
#include "platform/ui/ActivityViewController.hpp"

#include <algorithm>
#include <mutex>

#include "platform/foundation/RunLoop.hpp"
#include "platform/foundation/StringFormat.hpp"
#include "platform/foundation/StringTable.hpp"
#include "platform/store/URLOpener.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/LayoutConstraint.hpp"
#include "platform/ui/Pasteboard.hpp"
#include "platform/ui/StackView.hpp"
#include "platform/ui/SystemColors.hpp"

namespace ui {

namespace {

// The client is read and replaced only under this mutex.
struct MailClientSlot {
    std::mutex mutex;
    std::optional<ActivityViewController::MailClient> client;
};

MailClientSlot& mailClientSlot() {
    static MailClientSlot slot;
    return slot;
}

// Returns a copy, so callers run the client's functions without holding the lock; one that calls
// setMailClient() in turn does not deadlock.
std::optional<ActivityViewController::MailClient> mailClient() {
    auto& slot = mailClientSlot();
    std::lock_guard guard(slot.mutex);
    return slot.client;
}

} // namespace

void ActivityViewController::setMailClient(std::optional<MailClient> client) {
    auto& slot = mailClientSlot();
    std::lock_guard guard(slot.mutex);
    slot.client = std::move(client);
}

// Joins the items' texts and links in item order, each on its own line. Empty parts add nothing,
// and a part that already ends in a newline gets no second one before the next part.
std::string ActivityViewController::sharedText(const std::string& activityType) const {
    std::string shared;
    auto add = [&](const std::string& part) {
        if (part.empty()) return;
        shared += (shared.empty() || shared.back() == '\n' ? "" : "\n") + part;
    };
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const auto& item = items_[i];
        std::optional<std::string> text = item.text;
        // Only items that have a text are offered for replacement. No value from the callback
        // keeps the item's own text, whereas an empty string leaves the text out; the item's link
        // is added either way.
        if (text && itemForActivityType)
            if (auto own = itemForActivityType(i, activityType)) text = own;
        if (text) add(*text);
        if (item.url) add(*item.url);
    }
    return shared;
}

// With several links, the first in item order is the one offered and opened.
std::optional<std::string> ActivityViewController::link() const {
    for (const auto& item : items_)
        if (item.url) return item.url;
    return std::nullopt;
}

ActivityViewController::ActivityViewController(std::vector<Item> items) : items_(std::move(items)) {
    setModalPresentationStyle(ModalPresentationStyle::formSheet);
    setPreferredContentSize(Size{420, 360});
}

// Lists the destinations in a fixed order, leaving out the excluded ones and those that cannot
// work now. viewDidLoad() asks once, so a mail client set later does not add a button to a sheet
// already built.
std::vector<std::string> ActivityViewController::offeredActivityTypes() const {
    std::vector<std::string> out;
    auto offer = [&](const char* type, bool possible) {
        if (possible && std::find(excludedActivityTypes.begin(), excludedActivityTypes.end(), type) ==
                            excludedActivityTypes.end())
            out.emplace_back(type);
    };
    const bool anyText =
        std::any_of(items_.begin(), items_.end(), [](const Item& i) { return i.text || i.url; });
    const auto mail = mailClient();
    offer(activityCopyToPasteboard, anyText);
    // A client without an `available` function counts as available. The order of the tests
    // matters: neither function object is touched before the client is known to exist, and
    // `available` is called only when set.
    offer(activityMail, anyText && mail && mail->compose && (!mail->available || mail->available()));
    const auto url = link();
    offer(activityOpenLink, url && store::URLOpener::shared().canOpenURL(*url));
    return out;
}

void ActivityViewController::viewDidLoad() {
    auto stack = make<StackView>();
    stack->setAxis(StackView::Axis::vertical);
    stack->setSpacing(8);
    stack->setTranslatesAutoresizingMaskIntoConstraints(false);
    view()->addSubview(stack);
    // What is shared, as the user reads it before picking where it goes.
    preview_ = make<Label>();
    // The preview belongs to no destination, so itemForActivityType, when set, is called here with
    // an empty type and has to cope with it.
    preview_->setText(sharedText({}));
    preview_->setNumberOfLines(0);
    preview_->setLineBreakMode(graphics::LineBreakMode::byWordWrapping);
    preview_->setFont(graphics::Font::systemFont(15));
    preview_->setAccessibilityIdentifier("ActivityPreview");
    stack->addArrangedSubview(preview_);
    notice_ = make<Label>();
    notice_->setFont(graphics::Font::systemFont(15, graphics::FontWeight::semibold));
    notice_->setTextAlignment(graphics::TextAlignment::center);
    notice_->setAccessibilityIdentifier("ActivityNotice");
    stack->addArrangedSubview(notice_);
    struct Destination {
        const char* type;
        const char* title;
        const char* identifier;
    };
    const Destination destinations[] = {{activityCopyToPasteboard, "Copy", "ActivityCopy"},
                                        {activityMail, "Email", "ActivityEmail"},
                                        {activityOpenLink, "Open Link", "ActivityOpenLink"},
                                        {nullptr, "Cancel", "ActivityCancel"}};
    const auto offered = offeredActivityTypes();
    // The controller holds the buttons and the buttons hold their handlers, so a strong pointer in
    // a handler would form a cycle that keeps the sheet alive.
    std::weak_ptr<ViewController> weak = selfController();
    for (const auto& d : destinations) {
        // Cancel has a null type and passes this test, so it is there whatever is excluded. It
        // also has to stay last in the table, since applyStyle() recognises it by position.
        if (d.type && std::find(offered.begin(), offered.end(), d.type) == offered.end()) continue;
        auto button = make<Button>();
        button->setTitle(foundation::localizedCapitalized(foundation::T(d.title)), stateNormal);
        button->setTitleFont(graphics::Font::systemFont(17, d.type ? graphics::FontWeight::regular
                                                                   : graphics::FontWeight::semibold));
        button->setContentEdgeInsets({12, 12, 12, 12});
        button->layer().setCornerRadius(10);
        button->setAccessibilityIdentifier(d.identifier);
        const std::optional<std::string> type = d.type ? std::optional<std::string>(d.type) : std::nullopt;
        button->addTarget(
            [weak, type](Control&) {
                auto self = std::static_pointer_cast<ActivityViewController>(weak.lock());
                // The sheet may be gone, or may be showing its confirmation after a copy; a tap
                // then does nothing.
                if (!self || self->finishing_) return;
                if (type == activityCopyToPasteboard)
                    self->copyAndConfirm();
                else
                    self->complete(type);
            },
            touchUpInside);
        stack->addArrangedSubview(button);
        buttons_.push_back(button);
    }
    const auto& root = view();
    LayoutConstraint::activate(
        {stack->leadingAnchor().constraintEqualTo(root->safeAreaLayoutGuide().leadingAnchor(), 16),
         stack->trailingAnchor().constraintEqualTo(root->safeAreaLayoutGuide().trailingAnchor(), -16),
         stack->topAnchor().constraintEqualTo(root->safeAreaLayoutGuide().topAnchor(), 16)});
    applyStyle();
}

void ActivityViewController::applyStyle() {
    // Traits can change before the view is loaded; preview_ is then still null and there is
    // nothing to colour. viewDidLoad() calls this again once the labels and buttons exist.
    if (!preview_) return;
    const UserInterfaceStyle style = traitCollection().userInterfaceStyle;
    view()->setBackgroundColor(systemColors::systemBackground(style));
    // Its edge shows over a screen of the same colour.
    view()->layer().setBorderWidth(1);
    view()->layer().setBorderColor(systemColors::separator(style));
    preview_->setTextColor(systemColors::label(style));
    notice_->setTextColor(systemColors::secondaryLabel(style));
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        auto* button = static_cast<Button*>(buttons_[i].get());
        // The last button is Cancel: with all four present, index 3 takes the label colour and
        // indexes 0 to 2 are blue.
        button->setTitleColor(i + 1 == buttons_.size() ? systemColors::label(style) : systemColors::blue(),
                              stateNormal);
        button->setBackgroundColor(systemColors::separator(style).withAlphaComponent(0.25));
    }
}

void ActivityViewController::traitCollectionDidChange(const TraitCollection& previous) {
    ViewController::traitCollectionDidChange(previous);
    applyStyle();
}

// Carries out one destination without touching the sheet and returns whether it worked. The
// exclusions are checked here too, so a direct call cannot get round them, and an unknown type
// gives false.
bool ActivityViewController::perform(const std::string& activityType) {
    if (std::find(excludedActivityTypes.begin(), excludedActivityTypes.end(), activityType) !=
        excludedActivityTypes.end())
        return false;
    if (activityType == activityCopyToPasteboard) {
        // The desktop's clipboard holds one text: the texts and the link, one a line.
        const std::string text = sharedText(activityType);
        // With nothing to copy, the clipboard keeps what it had.
        if (text.empty()) return false;
        Pasteboard::general().setString(text);
        return true;
    }
    if (activityType == activityMail) {
        // Fetched anew, because the client may have been replaced or removed since the buttons
        // were made.
        const auto mail = mailClient();
        if (!mail || !mail->compose) return false;
        const std::string subject = subjectForActivityType ? subjectForActivityType(activityType) : "";
        return mail->compose(subject, sharedText(activityType));
    }
    if (activityType == activityOpenLink) {
        const auto url = link();
        return url && store::URLOpener::shared().openURL(*url);
    }
    return false;
}

// A failed copy leaves the sheet open and unchanged, with its buttons still working.
void ActivityViewController::copyAndConfirm() {
    if (!perform(activityCopyToPasteboard)) return;
    // Set before the wait, so that a second tap or Escape during the 0.8 seconds cannot report
    // another outcome.
    finishing_ = true;
    notice_->setText(foundation::localizedCapitalized(foundation::T("Copied")));
    // The notice stays long enough to be read.
    std::weak_ptr<ViewController> weak = selfController();
    foundation::RunLoop::main().postAfter(0.8, [weak] {
        if (auto self = std::static_pointer_cast<ActivityViewController>(weak.lock()))
            self->finish(std::string(activityCopyToPasteboard), true);
    });
}

// No type means the user cancelled, which reaches finish() as no type and false. A link that fails
// to open ends the same way; only a failed email keeps the sheet open.
void ActivityViewController::complete(std::optional<std::string> activityType) {
    const bool completed = activityType && perform(*activityType);
    if (activityType && !completed && *activityType == activityMail && notice_) {
        // The mail client did not start: the sheet stays for another destination.
        notice_->setText(foundation::localizedCapitalized(foundation::T("Cannot Send Email")));
        return;
    }
    finish(completed ? activityType : std::nullopt, completed);
}

// Reports the outcome once the sheet is gone. The callback captures copies of the handler and the
// result, so it does not depend on the controller still existing, and the local strong pointer
// keeps the controller alive until this method returns.
void ActivityViewController::finish(std::optional<std::string> activityType, bool completed) {
    finishing_ = true;
    auto handler = completionWithItemsHandler;
    auto self = selfController();
    auto done = [handler, activityType, completed] {
        if (handler) handler(activityType, completed);
    };
    // A controller that nobody presented has nothing to dismiss, so the handler is called
    // directly.
    if (presentingViewController())
        dismiss(false, done);
    else
        done();
}

// Escape acts as Cancel. It returns true even while the sheet is finishing, when it has no other
// effect.
bool ActivityViewController::accessibilityPerformEscape() {
    if (!finishing_) complete(std::nullopt);
    return true;
}

} // namespace ui
