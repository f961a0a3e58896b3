// varnel: the currency converter. With a display it opens a window at a device profile; with
// --headless (or without a display) it runs the scripted session and exits. `--open-url` (or a
// link alone), `--shortcut`, `--search-result` and `--continue-activity` go to the running
// instance of the profile when there is one, else to a new one.
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/bookmarks/QuondelDBManager.hpp"
#include "app/shell/ActivityHandoff.hpp"
#include "app/shell/AppDelegate.hpp"
#include "app/shell/DesktopColorScheme.hpp"
#include "app/shell/HomeVC.hpp"
#include "app/shell/InstanceChannel.hpp"
#include "app/shell/ProgramHooks.hpp"
#include "app/shell/SearchResultActivity.hpp"
#include "app/shell/ShellHooks.hpp"
#include "platform/auth/PamAuthBackend.hpp"
#include "platform/desktop/ColorSchemeWatcher.hpp"
#include "platform/desktop/ReduceMotionWatcher.hpp"
#include "platform/foundation/Console.hpp"
#include "platform/foundation/Environment.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/graphics/TextContext.hpp"
#include "platform/mail/MailTransport.hpp"
#include "platform/ui/AccessibilitySettings.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/Host.hpp"
#include "platform/ui/PasswordAlert.hpp"
#include "platform/ui/Window.hpp"

namespace {

constexpr const char* usage = R"usage(Usage: varnel [options] [LINK]

  --open-url URL      opens a link (varnel://convert?inputCurrency=EUR&outputCurrency=JPY&inputNumber=12,
                      quondel://currency_pairs/EUR_JPY, quondel://bookmarkPage/ ...); a LINK given
                      alone (varnel quondel://bookmarkPage/), as the desktop starts the app, does the same
  --shortcut TYPE     runs a shortcut: allclear, paste or camera
  --search-result ID  opens the saved conversion of a result of the desktop's search
  --camera-file PHOTO the scanner's camera takes this photo (PNG or JPEG, or a folder of them)
  --continue-activity continues the conversion that another running instance offers (hand-off)
  --help              this text

The window and its scripted session, run in order:
)usage";

constexpr const char* usageEnd = R"usage(
Settings and saved conversions live in $VARNEL_HOME, else $XDG_DATA_HOME/varnel.
)usage";

std::optional<std::string> shortcutType(const std::string& name) {
    for (const char* type :
         {AppDelegate::allClearShortcut, AppDelegate::pasteShortcut, AppDelegate::cameraShortcut}) {
        std::string full = type;
        if (name == full || name == full.substr(full.rfind('.') + 1)) return full;
    }
    return std::nullopt;
}

// "scheme:..." with a scheme of letters, digits, "+", "-" and ".", starting with a letter.
bool isLink(const std::string& text) {
    const auto colon = text.find(':');
    if (colon == std::string::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(text[0])))
        return false;
    for (std::size_t i = 1; i < colon; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    foundation::prepareEnvironment();
    std::vector<std::string> arguments(argv, argv + argc);
    std::optional<InstanceMessage> message;
    std::vector<const char*> hostArguments{argv[0], "--device", "iPhone 14"};
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::cout << usage << ui::hostOptionsHelp() << usageEnd;
            return 0;
        }
        if (a == "--open-url" || a == "--shortcut" || a == "--search-result") {
            if (i + 1 >= argc) {
                std::cerr << a << " needs a value\n";
                return 64;
            }
            std::string value = argv[++i];
            if (a == "--shortcut") {
                auto type = shortcutType(value);
                if (!type) {
                    std::cerr << "unknown shortcut \"" << value << "\" (allclear, paste or camera)\n";
                    return 64;
                }
                value = *type;
            }
            message = InstanceMessage{a == "--open-url"   ? InstanceMessage::Kind::openURL
                                      : a == "--shortcut" ? InstanceMessage::Kind::shortcut
                                                          : InstanceMessage::Kind::searchResult,
                                      value};
            if (!message->encoded()) {
                std::cerr << a << ": the value is empty, too long or holds control characters\n";
                return 64;
            }
            continue;
        }
        if (a == "--camera-file") {
            std::error_code ec;
            if (i + 1 >= argc || !std::filesystem::exists(argv[i + 1], ec)) {
                std::cerr << "--camera-file needs a photo or a folder of photos\n";
                return 64;
            }
            // Read by the camera finder; absolute, so a later change of folder keeps it.
            ::setenv("VARNEL_CAMERA_FILE", std::filesystem::absolute(argv[++i], ec).c_str(), 1);
            continue;
        }
        if (a == "--continue-activity") {
            message = InstanceMessage{InstanceMessage::Kind::continueActivity, {}};
            continue;
        }
        if (a == "--UITestsScreenshots") continue; // read by the application delegate
        // A link on its own: how the desktop hands the app the quondel: and varnel: links.
        if (!a.starts_with("-") && isLink(a)) {
            if (message) {
                std::cerr << "one link or shortcut at a time\n";
                return 64;
            }
            message = InstanceMessage{InstanceMessage::Kind::openURL, a};
            if (!message->encoded()) {
                std::cerr << "the link is too long or holds control characters\n";
                return 64;
            }
            continue;
        }
        hostArguments.push_back(argv[i]);
    }
    auto host = ui::parseHostArguments(static_cast<int>(hostArguments.size()), hostArguments.data());
    if (!host.error.empty()) {
        std::cerr << host.error << "\n";
        return 64;
    }
    if (!host.rest.empty()) {
        std::cerr << "unknown option \"" << host.rest.front() << "\" (see varnel --help)\n";
        return 64;
    }
    const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    const bool headless = host.script.mode == ui::HostScript::Mode::headless ||
                          (host.script.mode == ui::HostScript::Mode::automatic && !display);
    const auto socket = headless ? std::nullopt : InstanceChannel::socketPath();

    // A link or shortcut for the app that already runs.
    if (message && socket && host.script.steps.empty() && InstanceChannel::send(*message, *socket)) return 0;
    // The fonts are read beside the set-up below rather than when the first label is measured.
    graphics::prepareText();

    installProgramHooks(ShellHooks::shared());
    // The login password for the passcode check, asked in an alert on the main loop.
    auth::PamAuthBackend::setDefaultPasswordPrompt(
        [](const auto& request, const std::string& notice, char* buffer, std::size_t capacity) {
            return ui::PasswordAlert::ask(request.reason, notice, buffer, capacity);
        });
    // The share sheet's Email goes to the desktop's mail client.
    mail::connectShareSheet();
    auto& app = ui::Application::shared();
    auto delegate =
        std::make_shared<AppDelegate>(AppDelegate::Services{arguments, {}, {}, {}, {}, {}, {}, {}});
    app.setDelegate(delegate);
    // Offers the converter's activity to the user's other instances while this one runs.
    std::unique_ptr<ActivityHandoff> handoff;
    if (auto folder = connectivity::HandoffRegistry::defaultFolder())
        if (auto registry = connectivity::HandoffRegistry::open(*folder))
            handoff = std::make_unique<ActivityHandoff>(std::move(registry));
    auto deliver = [&app, &handoff](const InstanceMessage& m) {
        switch (m.kind) {
        case InstanceMessage::Kind::openURL:
            app.open(m.argument);
            break;
        case InstanceMessage::Kind::shortcut:
            app.performShortcutItem(ui::ShortcutItem{m.argument, "", "", "", {}});
            break;
        case InstanceMessage::Kind::searchResult:
            // Continued as a handed-off conversion is.
            if (auto activity = SearchResultActivity::make(m.argument, QuondelDBManager::shared()))
                app.continueActivity(*activity);
            else
                foundation::console::print("The search result is no saved conversion that can be opened");
            break;
        case InstanceMessage::Kind::continueActivity:
            if (!handoff || !handoff->continueLatest(app))
                foundation::console::print("No running instance offers an activity to continue");
            break;
        }
    };
    std::unique_ptr<InstanceChannel> channel;
    if (socket) channel = InstanceChannel::listen(*socket, deliver);
    const auto scheme = headless ? std::nullopt : DesktopColorScheme::current();
    // The desktop's later changes reach the window too, unless GTK_THEME fixes the look.
    std::unique_ptr<desktop::ColorSchemeWatcher> schemeWatcher;
    if (!headless && !DesktopColorScheme::fixedByEnvironment())
        schemeWatcher = std::make_unique<desktop::ColorSchemeWatcher>(
            desktop::ColorSchemeWatcher::Options{}, [&app](desktop::ColorScheme changed) {
                const auto style = changed == desktop::ColorScheme::dark ? ui::UserInterfaceStyle::dark
                                                                         : ui::UserInterfaceStyle::light;
                foundation::RunLoop::main().post([&app, style] {
                    if (auto* key = app.keyWindow()) key->setUserInterfaceStyle(style);
                });
            });

    // Reduce Motion as the desktop sets it, followed while the app runs.
    std::unique_ptr<desktop::ReduceMotionWatcher> motionWatcher;
    if (!headless)
        motionWatcher = std::make_unique<desktop::ReduceMotionWatcher>(
            desktop::ReduceMotionWatcher::Options{}, [](bool reduce) {
                foundation::RunLoop::main().post(
                    [reduce] { ui::accessibility::setReduceMotionEnabled(reduce); });
            });

    auto makeRoot = [&]() -> std::shared_ptr<ui::ViewController> {
        // The settings are ready (registered, screenshot state) before the screens read them. A
        // host that falls back from a window to headless asks for a second root.
        static bool launched = false;
        if (!std::exchange(launched, true)) app.launch();
        auto home = std::make_shared<HomeVC>();
        // Runs once the host has made the window key and visible.
        foundation::RunLoop::main().post([&, scheme, message] {
            auto* key = app.keyWindow();
            if (!key) return;
            auto window = std::static_pointer_cast<ui::Window>(key->shared_from_this());
            if (scheme) window->setUserInterfaceStyle(*scheme);
            delegate->setWindow(window);
            delegate->refreshConverterOnActivation();
            if (message) deliver(*message);
        });
        return home;
    };
    int status = ui::runHost(static_cast<int>(hostArguments.size()), hostArguments.data(), makeRoot);
    motionWatcher.reset();
    schemeWatcher.reset();
    channel.reset();
    handoff.reset();
    return status;
}
