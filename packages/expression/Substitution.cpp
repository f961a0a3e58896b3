#include "packages/expression/Substitution.hpp"

#include <clocale>
#include <cstdlib>
#include <locale.h>

#include "packages/expression/Evaluator.hpp"
#include "packages/expression/Expression.hpp"
#include "packages/expression/MathParserError.hpp"

namespace {

// The C library's text-to-double reading in the C locale, whatever the process locale is.
std::optional<double> readDouble(const std::string& text) {
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    if (text.empty() || cLocale == static_cast<locale_t>(nullptr)) return std::nullopt;
    const char first = text.front();
    if (first == ' ' || first == '\t' || first == '\n' || first == '\v' || first == '\f' || first == '\r')
        return std::nullopt;
    char* end = nullptr;
    const double value = strtod_l(text.c_str(), &end, cLocale);
    if (end != text.c_str() + text.size()) return std::nullopt;
    return value;
}

} // namespace

Substitution::Substitution(std::shared_ptr<Expression> expression) : value_(std::move(expression)) {}

double Substitution::substitutionValue(const Evaluator& evaluator, const Substitutions& substitutions) const {
    switch (value_.index()) {
    case 0:
        return std::get<0>(value_);
    case 1:
        return static_cast<double>(std::get<1>(value_));
    case 2:
        return evaluate(std::get<2>(value_), evaluator, substitutions);
    default:
        return evaluator.evaluate(*std::get<3>(value_), substitutions);
    }
}

double Substitution::substitutionValue(const Evaluator& evaluator) const {
    return substitutionValue(evaluator, {});
}

Substitution Substitution::simplified(const Evaluator& evaluator, const Substitutions& substitutions) const {
    switch (value_.index()) {
    case 0:
        return *this;
    case 1:
        return Substitution(static_cast<double>(std::get<1>(value_)));
    case 2: {
        const std::string& text = std::get<2>(value_);
        if (const std::optional<double> value = readDouble(text)) return Substitution(*value);
        std::shared_ptr<Expression> tree;
        try {
            tree = Expression::parse(text);
        } catch (const MathParserError&) {
            return *this;
        }
        return Substitution(tree->simplify(substitutions, evaluator));
    }
    default:
        return Substitution(std::get<3>(value_)->simplify(substitutions, evaluator));
    }
}

Substitution Substitution::simplified(const Evaluator& evaluator) const {
    return simplified(evaluator, {});
}
