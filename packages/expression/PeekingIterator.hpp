#pragma once
// An iterator with one element of look-ahead.
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

template <class Element> class PeekingIteratorType {
  public:
    virtual ~PeekingIteratorType() = default;
    virtual std::optional<Element> next() = 0;
    virtual std::optional<Element> peek() = 0;
};

template <class Element> class PeekingIterator : public PeekingIteratorType<Element> {
  public:
    // Any iterator: a function that yields the next element, none at the end.
    using Generator = std::function<std::optional<Element>()>;

    explicit PeekingIterator(Generator generator) : generator_(std::move(generator)) {}
    // Over the elements of a list, in order.
    explicit PeekingIterator(std::vector<Element> elements)
        : PeekingIterator(Generator([list = std::make_shared<std::vector<Element>>(std::move(elements)),
                                     index = std::size_t{0}]() mutable -> std::optional<Element> {
              if (index >= list->size()) return std::nullopt;
              return std::move((*list)[index++]);
          })) {}

    std::optional<Element> next() override {
        if (peekBuffer_) {
            std::optional<Element> out = std::move(peekBuffer_);
            peekBuffer_.reset();
            return out;
        }
        return generator_();
    }

    std::optional<Element> peek() override {
        if (!peekBuffer_) peekBuffer_ = generator_();
        return peekBuffer_;
    }

  private:
    Generator generator_;
    std::optional<Element> peekBuffer_; // at most one element
};
