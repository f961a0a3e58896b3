/*
 * Builds an alert with one secure text field, shows it over the topmost presented controller, and
 * offers a blocking call that copies the typed text into a caller's buffer. That call posts the
 * alert to a run loop and sleeps until a button, or a failure to show the alert, supplies the
 * answer.
 */
#include "platform/ui/PasswordAlert.hpp"

#include <condition_variable>
#include <cstring>
#include <mutex>

#include "platform/foundation/StringTable.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/Window.hpp"

namespace ui {

std::shared_ptr<AlertController> PasswordAlert::make(const std::string& title, const std::string& message,
                                                     std::function<void(const std::string* typed)> answer) {
    auto alert = std::make_shared<AlertController>(
        title, message.empty() ? std::nullopt : std::optional<std::string>(message),
        AlertController::Style::alert);
    alert->addTextField([](TextField& field) {
        field.setSecureTextEntry(true);
        field.setPlaceholder(foundation::T("Password"));
        field.setAccessibilityIdentifier("passwordField");
    });
    // Weak, so the actions do not keep the field alive. If it is gone, OK answers with an empty
    // text.
    std::weak_ptr<TextField> field = alert->textFields().front();
    alert->addAction(
        AlertAction(foundation::T("Cancel"), AlertAction::Style::cancel, [answer, field](const AlertAction&) {
            if (auto f = field.lock()) f->wipeText();
            answer(nullptr);
        }));
    alert->addAction(AlertAction(foundation::T("OK"), AlertAction::Style::defaultStyle,
                                 [answer, field](const AlertAction&) {
                                     // The field is wiped before the answer and this copy after
                                     // it, so the callback must take what it needs during the
                                     // call.
                                     std::string typed;
                                     if (auto f = field.lock()) {
                                         typed = f->text();
                                         f->wipeText();
                                     }
                                     answer(&typed);
                                     // A plain memset on a string about to be destroyed could be
                                     // optimised away.
                                     explicit_bzero(typed.data(), typed.size());
                                 }));
    return alert;
}

bool PasswordAlert::presentOverKeyWindow(std::shared_ptr<AlertController> alert) {
    Window* window = Application::shared().keyWindow();
    auto top = window ? window->rootViewController() : nullptr;
    if (!top) return false;
    // Goes to the end of the chain, so the alert lands above what is already presented.
    while (auto presented = top->presentedViewController())
        top = presented;
    top->present(std::move(alert), true);
    return true;
}

// Blocks the calling thread, so another thread must run the loop. The result is empty on cancel,
// when the alert cannot be shown or when the text is too long; an empty text gives 0. The buffer
// gets no terminating null.
std::optional<std::size_t> PasswordAlert::ask(const std::string& title, const std::string& message,
                                              char* buffer, std::size_t capacity, foundation::RunLoop& loop,
                                              Presenter present) {
    struct Answer {
        std::mutex mutex;
        std::condition_variable changed;
        bool done = false;
        std::optional<std::size_t> length;
    };
    auto state = std::make_shared<Answer>();
    // The buffer stays valid: this thread waits below until the answer is in.
    auto finish = [state, buffer, capacity](const std::string* typed) {
        std::lock_guard guard(state->mutex);
        // Only the first answer counts: a later one could write to the buffer after ask() has
        // returned.
        if (state->done) return;
        // With a capacity of 8, a text of 8 bytes fits, while 9 bytes write nothing and leave the
        // length unset.
        if (typed && typed->size() <= capacity) {
            std::memcpy(buffer, typed->data(), typed->size());
            state->length = typed->size();
        }
        state->done = true;
        state->changed.notify_all();
    };
    loop.post([title, message, finish, present = std::move(present)] {
        auto alert = make(title, message, finish);
        const bool shown = present ? present(alert) : presentOverKeyWindow(alert);
        // Without a shown alert no button could answer, and the wait below would not end.
        if (!shown) finish(nullptr);
    });
    std::unique_lock lock(state->mutex);
    // The condition covers both a spurious wake-up and an answer that came before the wait began.
    state->changed.wait(lock, [&] { return state->done; });
    return state->length;
}

} // namespace ui
