#pragma once
// Asks for a password in an alert with a secure field, from any thread but the main loop's own:
// the alert is shown on the main loop, the asking thread waits for the answer, the main loop never
// blocks. The typed text goes into the caller's buffer and is wiped from the field.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/RunLoop.hpp"
#include "platform/ui/AlertController.hpp"

namespace ui {

class PasswordAlert {
  public:
    // Shows the alert; false when there is nowhere to show it.
    using Presenter = std::function<bool(std::shared_ptr<AlertController>)>;

    // The alert: the title, `message` under it when not empty, a secure field, Cancel and OK.
    // `answer` gets the typed text (none: cancelled), which is wiped once it returns.
    static std::shared_ptr<AlertController> make(const std::string& title, const std::string& message,
                                                 std::function<void(const std::string* typed)> answer);

    // Blocks the calling thread until the user answers: the password's length (written without a
    // terminating zero into `buffer`), or none when cancelled, too long or nothing can show it.
    static std::optional<std::size_t> ask(const std::string& title, const std::string& message, char* buffer,
                                          std::size_t capacity,
                                          foundation::RunLoop& loop = foundation::RunLoop::main(),
                                          Presenter present = {});

    // Over the key window's topmost controller; false without a key window.
    static bool presentOverKeyWindow(std::shared_ptr<AlertController> alert);
};

} // namespace ui
