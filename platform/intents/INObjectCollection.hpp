#pragma once
// The options a configuration handler offers for a parameter: a flat list of items, or titled
// sections of items.
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace intents {

template <class T> struct INObjectSection {
    std::optional<std::string> title;
    std::vector<std::shared_ptr<T>> items;
};

template <class T> class INObjectCollection {
  public:
    explicit INObjectCollection(std::vector<std::shared_ptr<T>> items)
        : sections_{{std::nullopt, std::move(items)}} {}
    explicit INObjectCollection(std::vector<INObjectSection<T>> sections) : sections_(std::move(sections)) {}

    const std::vector<INObjectSection<T>>& sections() const { return sections_; }
    // Every item, section after section.
    std::vector<std::shared_ptr<T>> allItems() const {
        std::vector<std::shared_ptr<T>> out;
        for (const auto& s : sections_)
            out.insert(out.end(), s.items.begin(), s.items.end());
        return out;
    }

  private:
    std::vector<INObjectSection<T>> sections_;
};

} // namespace intents
