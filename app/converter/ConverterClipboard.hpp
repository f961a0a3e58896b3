#pragma once
// The general pasteboard's text, as the converter uses it. The screen backs it with the UI layer's
// pasteboard; tests use their own.
#include <optional>
#include <string>

class ConverterClipboard {
  public:
    virtual ~ConverterClipboard() = default;
    virtual std::optional<std::string> string() const = 0;
    // None clears the text.
    virtual void setString(std::optional<std::string> text) = 0;
};
