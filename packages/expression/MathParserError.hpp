/*
 * Describes a failure as a case, an optional payload and a text range, in a form that can be
 * thrown, compared and printed. Static factories are the way to build a kind: each one fixes the
 * case together with the payload that belongs to it, and the constructors behind them are private.
 * The exception then joins a kind with a range and prepares its message at once, so that reading
 * it later does no work.
 */
#pragma once
// The one error of the expression engine: what went wrong and where. It carries no text for people;
// a caller that shows something chooses its own words.
#include <exception>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>

#include "packages/expression/Operator.hpp"
#include "packages/expression/TextRange.hpp"

// Derives from std::exception, so a handler for that base type catches it too and still gets the
// developer text through what().
class MathParserError : public std::exception {
  public:
    // Holds the case and its payload side by side, because several cases share one payload type
    // and the variant alone could not tell them apart.
    class Kind {
      public:
        // The cases in their fixed order.
        enum class Case {
            // The numeric values, starting at 0, index the name table behind caseName(), so
            // inserting or moving a case means changing that table in step.
            missingLeftOperand,
            missingRightOperand,
            unknownFunction,
            unknownVariable,
            cannotParseNumber,
            cannotParseHexNumber,
            cannotParseOctalNumber,
            cannotParseExponent,
            cannotParseIdentifier,
            cannotParseVariable,
            cannotParseQuotedVariable,
            cannotParseOperator,
            zeroLengthVariable,
            cannotParseLocalizedNumber,
            unknownOperator,
            ambiguousOperator,
            missingOpenParenthesis,
            missingCloseParenthesis,
            emptyFunctionArgument,
            emptyGroup,
            invalidFormat,
            divideByZero,
            invalidArguments,
        };

        // What a case carries: nothing, the operator that lacks an operand, or an unknown name.
        struct Plain {};
        // Shares ownership of the operator, so the error can outlive the operator set it came
        // from. The pointer may be null; comparison and description both handle that.
        struct MissingOperand {
            std::shared_ptr<Operator> op;
        };
        struct UnknownName {
            std::string name;
        };
        using Value = std::variant<Plain, MissingOperand, UnknownName>;

        // The left and right variants carry the same payload type, so only the case records which
        // side lacks its operand.
        static Kind missingLeftOperand(std::shared_ptr<Operator> op) {
            return Kind(Case::missingLeftOperand, MissingOperand{std::move(op)});
        }
        static Kind missingRightOperand(std::shared_ptr<Operator> op) {
            return Kind(Case::missingRightOperand, MissingOperand{std::move(op)});
        }
        // The name is stored exactly as given, with no check for an empty one, and appears
        // unchanged in description().
        static Kind unknownFunction(std::string name) {
            return Kind(Case::unknownFunction, UnknownName{std::move(name)});
        }
        static Kind unknownVariable(std::string name) {
            return Kind(Case::unknownVariable, UnknownName{std::move(name)});
        }
        // From here on the factories take no argument, and their kinds hold Plain; two of them are
        // equal exactly when their cases are.
        static Kind cannotParseNumber() { return Kind(Case::cannotParseNumber); }
        static Kind cannotParseHexNumber() { return Kind(Case::cannotParseHexNumber); }
        static Kind cannotParseOctalNumber() { return Kind(Case::cannotParseOctalNumber); }
        static Kind cannotParseExponent() { return Kind(Case::cannotParseExponent); }
        static Kind cannotParseIdentifier() { return Kind(Case::cannotParseIdentifier); }
        static Kind cannotParseVariable() { return Kind(Case::cannotParseVariable); }
        static Kind cannotParseQuotedVariable() { return Kind(Case::cannotParseQuotedVariable); }
        static Kind cannotParseOperator() { return Kind(Case::cannotParseOperator); }
        static Kind zeroLengthVariable() { return Kind(Case::zeroLengthVariable); }
        static Kind cannotParseLocalizedNumber() { return Kind(Case::cannotParseLocalizedNumber); }
        static Kind unknownOperator() { return Kind(Case::unknownOperator); }
        static Kind ambiguousOperator() { return Kind(Case::ambiguousOperator); }
        static Kind missingOpenParenthesis() { return Kind(Case::missingOpenParenthesis); }
        static Kind missingCloseParenthesis() { return Kind(Case::missingCloseParenthesis); }
        static Kind emptyFunctionArgument() { return Kind(Case::emptyFunctionArgument); }
        static Kind emptyGroup() { return Kind(Case::emptyGroup); }
        static Kind invalidFormat() { return Kind(Case::invalidFormat); }
        static Kind divideByZero() { return Kind(Case::divideByZero); }
        static Kind invalidArguments() { return Kind(Case::invalidArguments); }

        Case kindCase() const { return case_; }
        const Value& value() const { return value_; }
        // The operator of missingLeftOperand / missingRightOperand, else null.
        const std::shared_ptr<Operator>& op() const;
        // The name of unknownFunction / unknownVariable, else none.
        std::optional<std::string> name() const;

        // Same case and, for the four cases with a value, equal values (operators by Operator ==).
        bool operator==(const Kind& other) const;

        // "unknownFunction(foo)", "missingLeftOperand(add)", "emptyGroup".
        std::string description() const;

        // "missingLeftOperand", "emptyGroup"...
        friend std::string_view caseName(Case c);

      private:
        // Leaves value_ to its default, which is Plain because that is the variant's first
        // alternative. Reordering Value would change what these cases carry.
        explicit Kind(Case c) : case_(c) {}
        Kind(Case c, MissingOperand operand)
            : case_(c), value_(std::in_place_type<MissingOperand>, std::move(operand)) {}
        Kind(Case c, UnknownName unknown)
            : case_(c), value_(std::in_place_type<UnknownName>, std::move(unknown)) {}

        // Each factory pairs the case with a fixed alternative of value_: MissingOperand for the
        // two operand cases, UnknownName for the two unknown names, Plain for the rest.
        Case case_;
        Value value_;
    };

    // The range is stored as given, without checking its bounds, and printed as half-open:
    // lowerBound, "..<", upperBound.
    MathParserError(Kind kind, TextRange range);

    const Kind& kind() const { return kind_; }
    const TextRange& range() const { return range_; }

    // A developer's text ("cannotParseNumber at 0..<0"), never shown to users.
    const char* what() const noexcept override { return what_.c_str(); }

  private:
    Kind kind_;
    TextRange range_;
    // Built once in the constructor so that what() can be noexcept and return a plain pointer,
    // which stays valid only as long as this error object does.
    std::string what_;
};

// Prints the kind alone, without the range that what() adds.
inline std::ostream& operator<<(std::ostream& out, const MathParserError::Kind& kind) {
    return out << kind.description();
}
