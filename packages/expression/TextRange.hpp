#pragma once
// A half-open span of an expression's text, counted in user-perceived characters from 0.
#include <cstddef>
#include <ostream>

struct TextRange {
    std::size_t lowerBound = 0;
    std::size_t upperBound = 0;

    bool isEmpty() const { return lowerBound == upperBound; }
    std::size_t length() const { return upperBound - lowerBound; }
    bool operator==(const TextRange&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const TextRange& range) {
    return out << range.lowerBound << "..<" << range.upperBound;
}
