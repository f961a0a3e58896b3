#pragma once
// The converter's clipboard over the UI layer's general pasteboard.
#include <optional>
#include <string>

#include "app/converter/ConverterClipboard.hpp"

class PasteboardClipboard final : public ConverterClipboard {
  public:
    std::optional<std::string> string() const override;
    void setString(std::optional<std::string> text) override;
};
