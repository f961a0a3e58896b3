/*
 * Forwards both clipboard operations to the general pasteboard and keeps no copy of the text
 * itself.
 */
#include "app/converter/PasteboardClipboard.hpp"

#include "platform/ui/Pasteboard.hpp"

std::optional<std::string> PasteboardClipboard::string() const {
    return ui::Pasteboard::general().string();
}

void PasteboardClipboard::setString(std::optional<std::string> text) {
    ui::Pasteboard::general().setString(std::move(text));
}
