// The action program: converts the amounts in text handed over by another program.
//   varnel-action --text "Total 12,50 € and 3 USD"
//   varnel-action notes.txt          (a file, as "open with" passes it)
//   echo "3 USD" | varnel-action     (standard input)
//   varnel-action --clipboard        (the desktop clipboard)
// plus the UI host's options (--headless, --device, --tap, --dump, --screenshot...) and
// --appearance light|dark for the host appearance.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/interface-kit/InterfaceIdiom.hpp"
#include "extensions/action/ActionScreen.hpp"
#include "extensions/action/ActionSheetHost.hpp"
#include "extensions/action/ActionViewController.hpp"
#include "extensions/action/ExtensionItem.hpp"
#include "platform/foundation/Environment.hpp"
#include "platform/ui/Host.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/Pasteboard.hpp"
#include "platform/ui/Traits.hpp"

namespace {

// The screen reads the first megabyte of a text only; one byte more tells it the text went on. Never
// more, so /dev/zero or an endless pipe cannot fill the memory.
std::optional<std::string> readStart(std::istream& in) {
    if (!in) return std::nullopt;
    std::string out(ActionViewController::kMaximumTextBytes + 1, '\0');
    in.read(out.data(), static_cast<std::streamsize>(out.size()));
    if (in.bad()) return std::nullopt;
    out.resize(static_cast<std::size_t>(in.gcount()));
    return out;
}

} // namespace

int main(int argc, char** argv) {
    foundation::prepareEnvironment();
    std::optional<std::string> text, file;
    bool clipboard = false;
    std::string appearance = "dark";
    std::vector<const char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--text" && i + 1 < argc) {
            text = argv[++i];
        } else if (a == "--appearance" && i + 1 < argc) {
            appearance = argv[++i];
        } else if (a == "--clipboard") {
            clipboard = true;
        } else if (a == "--help") {
            std::cout << "usage: varnel-action [--text TEXT | FILE | --clipboard] [--appearance "
                         "light|dark]"
                         " [host options]\n";
            return 0;
        } else if (a.starts_with("--")) {
            rest.push_back(argv[i]);
            // The host's options that take a value.
            if (a != "--dump" && a != "--headless" && a != "--window" && i + 1 < argc)
                rest.push_back(argv[++i]);
        } else {
            file = a;
        }
    }

    std::vector<ExtensionItem::Attachment> attachments;
    if (text) {
        attachments.push_back(ExtensionItem::Attachment::text(*text));
    } else if (file) {
        std::ifstream in(*file, std::ios::binary);
        auto content = readStart(in);
        if (!content) {
            std::cerr << "cannot read " << *file << "\n";
            return 66;
        }
        attachments.push_back(ExtensionItem::Attachment::text(*content));
    } else if (clipboard) {
        // Read when the screen loads, once the host has bridged the desktop clipboard.
        attachments.push_back(
            {{ExtensionItem::plainTextType}, [](auto done) { done(ui::Pasteboard::general().string()); }});
    } else if (isatty(STDIN_FILENO) == 0) {
        // Nothing piped in is no text at all.
        if (auto content = readStart(std::cin); content && !content->empty())
            attachments.push_back(ExtensionItem::Attachment::text(*content));
    }
    std::vector<ExtensionItem> items;
    if (!attachments.empty()) items.push_back(ExtensionItem{attachments});

    const auto style = appearance == "light" ? ui::UserInterfaceStyle::light : ui::UserInterfaceStyle::dark;
    const int status = ui::runHost(static_cast<int>(rest.size()), rest.data(), [items, style] {
        auto screen = std::make_shared<ActionScreen>(items, [] {
            std::fflush(stdout);
            std::_Exit(0);
        });
        // A scripted session shows what the search found, when that takes a minute at most, and
        // how a hand-off to the app went.
        ui::setSettleWork([weak = std::weak_ptr<ActionScreen>(screen)] {
            auto shown = weak.lock();
            return shown && (shown->presenter()->isDetecting() || shown->presenter()->isHandingOff());
        });
        // The host program's appearance, as the screen sees it from its first load.
        screen->setOverrideUserInterfaceStyle(style);
        auto nav = std::make_shared<ui::NavigationController>(screen);
        // The screen draws its own top bar; pushed pickers draw theirs.
        nav->setNavigationBarHidden(true, false);
        nav->setOverrideUserInterfaceStyle(style);
        if (!isPadIdiom()) return std::static_pointer_cast<ui::ViewController>(nav);
        auto host = std::make_shared<ActionSheetHost>(nav);
        host->setOverrideUserInterfaceStyle(style);
        return std::static_pointer_cast<ui::ViewController>(host);
    });
    // A search still under way would outlive what it uses: leave without static destructors.
    if (ActionViewController::isSearching()) {
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(status);
    }
    return status;
}
