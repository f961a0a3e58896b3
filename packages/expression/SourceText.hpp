#pragma once
// An expression's text split into user-perceived characters once, so that the tokenizer reads the
// character at any position in constant time without copying it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class SourceText {
  public:
    // Views `text`, which must outlive this object, when it is well-formed UTF-8; otherwise keeps a
    // copy with every ill-formed sequence read as U+FFFD.
    explicit SourceText(std::string_view text);

    // The number of characters.
    std::size_t size() const { return count_; }
    // The character at `index`, empty past the end.
    std::string_view character(std::size_t index) const {
        if (index >= count_) return {};
        if (starts_.empty()) return text().substr(index, 1);
        return text().substr(starts_[index], starts_[index + 1] - starts_[index]);
    }
    // The characters from `from` up to `to`, as one text.
    std::string_view slice(std::size_t from, std::size_t to) const {
        if (to > count_) to = count_;
        if (from >= to) return {};
        if (starts_.empty()) return text().substr(from, to - from);
        return text().substr(starts_[from], starts_[to] - starts_[from]);
    }
    std::string_view text() const { return owns_ ? std::string_view(owned_) : view_; }

    // The name a variable token spells from `from` up to `to`: after "$", or between quotes with
    // escapes resolved.
    std::string variableName(std::size_t from, std::size_t to) const;
    // The plain form of the superscripts from `from` up to `to` ("²³" "23").
    std::string plainSuperscripts(std::size_t from, std::size_t to) const;

  private:
    std::string owned_;
    std::string_view view_;
    bool owns_ = false;
    // Byte offsets of the characters and of the end; empty when every byte is a character.
    std::vector<std::uint32_t> starts_;
    std::size_t count_ = 0;
};
