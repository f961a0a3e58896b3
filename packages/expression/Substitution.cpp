/*
 * Reduces a substitution to a double, or to a simpler substitution, by visiting the four
 * alternatives of its variant. Numbers are answered directly, while texts and trees are worked out
 * with the same substitutions passed along, so variables inside them can be replaced in turn.
 * Simplifying tries a text as a plain number first and parses it only when that fails.
 */
#include "packages/expression/Substitution.hpp"

#include <clocale>
#include <cstdlib>
#include <locale.h>

#include "packages/expression/Evaluator.hpp"
#include "packages/expression/Expression.hpp"
#include "packages/expression/MathParserError.hpp"
#include "packages/expression/Overloaded.hpp"

namespace {

// The C library's text-to-double reading in the C locale, whatever the process locale is.
std::optional<double> readDouble(const std::string& text) {
    // Created once, on the first call, and kept, since making a locale for every text would be
    // wasteful.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    // An empty text must stop here: strtod_l would consume nothing, the end check below would
    // hold, and the answer would be 0.
    if (text.empty() || cLocale == static_cast<locale_t>(nullptr)) return std::nullopt;
    const char first = text.front();
    // strtod_l skips leading white space, so " 5" would otherwise read as 5.
    if (first == ' ' || first == '\t' || first == '\n' || first == '\v' || first == '\f' || first == '\r')
        return std::nullopt;
    char* end = nullptr;
    const double value = strtod_l(text.c_str(), &end, cLocale);
    // The whole text must be consumed: "1e3" gives 1000, but "2x" stops at the x and gives none.
    if (end != text.c_str() + text.size()) return std::nullopt;
    return value;
}

} // namespace

Substitution::Substitution(std::shared_ptr<Expression> expression) : value_(std::move(expression)) {}

double Substitution::substitutionValue(const Evaluator& evaluator, const Substitutions& substitutions) const {
    return std::visit(Overloaded{
                          [](double value) { return value; },
                          [](std::int64_t value) { return static_cast<double>(value); },
                          [&](const std::string& text) { return evaluate(text, evaluator, substitutions); },
                          [&](const std::shared_ptr<Expression>& expression) {
                              return evaluator.evaluate(*expression, substitutions);
                          },
                      },
                      value_);
}

double Substitution::substitutionValue(const Evaluator& evaluator) const {
    return substitutionValue(evaluator, {});
}

// The result never holds an integer: whole numbers become doubles, so those beyond 2^53 may be
// rounded.
Substitution Substitution::simplified(const Evaluator& evaluator, const Substitutions& substitutions) const {
    return std::visit(Overloaded{
                          [](double value) { return Substitution(value); },
                          [](std::int64_t value) { return Substitution(static_cast<double>(value)); },
                          [&](const std::string& text) {
                              if (const std::optional<double> value = readDouble(text))
                                  return Substitution(*value);
                              // Declared outside the try so that only parse errors are swallowed;
                              // an error thrown while simplifying still reaches the caller.
                              std::shared_ptr<Expression> tree;
                              try {
                                  tree = Expression::parse(text);
                              } catch (const MathParserError&) {
                                  return Substitution(text);
                              }
                              return Substitution(tree->simplify(substitutions, evaluator));
                          },
                          [&](const std::shared_ptr<Expression>& expression) {
                              return Substitution(expression->simplify(substitutions, evaluator));
                          },
                      },
                      value_);
}

Substitution Substitution::simplified(const Evaluator& evaluator) const {
    return simplified(evaluator, {});
}
