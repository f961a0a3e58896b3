#pragma once
// The second stage of the expression engine: binds raw tokens to numbers, variables, identifiers and
// operators, and inserts what the text leaves out (implicit multiplication, empty brackets after a
// function name, the addition before a vulgar fraction, the power before a superscript exponent).
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "packages/expression/DecimalNumberFormatter.hpp"
#include "packages/expression/MathParserError.hpp"
#include "packages/expression/Operator.hpp"
#include "packages/expression/OperatorSet.hpp"
#include "packages/expression/TextRange.hpp"
#include "packages/expression/Tokenizer.hpp"

class TokenResolverOptions {
  public:
    using RawValue = std::uint32_t;

    constexpr TokenResolverOptions() = default;
    constexpr explicit TokenResolverOptions(RawValue rawValue) : rawValue_(rawValue) {}
    constexpr TokenResolverOptions(std::initializer_list<TokenResolverOptions> options) {
        for (TokenResolverOptions option : options)
            rawValue_ |= option.rawValue_;
    }

    static constexpr TokenResolverOptions none() { return TokenResolverOptions(0); }
    // Inserts "(" ")" after an identifier that no "(" follows.
    static constexpr TokenResolverOptions allowArgumentlessFunctions() { return TokenResolverOptions(1); }
    // Inserts a multiplication between juxtaposed operands.
    static constexpr TokenResolverOptions allowImplicitMultiplication() { return TokenResolverOptions(2); }
    // The inserted multiplication binds tighter than "*" and "/".
    static constexpr TokenResolverOptions useHighPrecedenceImplicitMultiplication() {
        return TokenResolverOptions(4);
    }
    // All three.
    static constexpr TokenResolverOptions defaultOptions() { return TokenResolverOptions(7); }

    constexpr RawValue rawValue() const { return rawValue_; }
    constexpr bool isEmpty() const { return rawValue_ == 0; }
    constexpr bool contains(TokenResolverOptions other) const {
        return (rawValue_ & other.rawValue_) == other.rawValue_;
    }
    constexpr void insert(TokenResolverOptions other) { rawValue_ |= other.rawValue_; }
    constexpr void remove(TokenResolverOptions other) { rawValue_ &= ~other.rawValue_; }
    constexpr bool isSubset(TokenResolverOptions of) const { return (rawValue_ & ~of.rawValue_) == 0; }
    constexpr bool isSuperset(TokenResolverOptions of) const { return of.isSubset(*this); }
    constexpr TokenResolverOptions unionWith(TokenResolverOptions other) const {
        return TokenResolverOptions(rawValue_ | other.rawValue_);
    }
    constexpr TokenResolverOptions intersection(TokenResolverOptions other) const {
        return TokenResolverOptions(rawValue_ & other.rawValue_);
    }
    constexpr TokenResolverOptions symmetricDifference(TokenResolverOptions other) const {
        return TokenResolverOptions(rawValue_ ^ other.rawValue_);
    }
    constexpr TokenResolverOptions operator|(TokenResolverOptions other) const { return unionWith(other); }
    constexpr TokenResolverOptions operator&(TokenResolverOptions other) const { return intersection(other); }
    constexpr TokenResolverOptions operator^(TokenResolverOptions other) const {
        return symmetricDifference(other);
    }
    constexpr bool operator==(const TokenResolverOptions&) const = default;

  private:
    RawValue rawValue_ = 0;
};

class ResolvedToken {
  public:
    // A number, a variable's name, an identifier (function name) or an operator.
    class Kind {
      public:
        static Kind makeNumber(double value) { return Kind(Storage(std::in_place_index<0>, value)); }
        static Kind makeVariable(std::string name) {
            return Kind(Storage(std::in_place_index<1>, std::move(name)));
        }
        static Kind makeIdentifier(std::string name) {
            return Kind(Storage(std::in_place_index<2>, std::move(name)));
        }
        static Kind makeOperator(std::shared_ptr<Operator> op) {
            return Kind(Storage(std::in_place_index<3>, std::move(op)));
        }

        bool isNumber() const { return value_.index() == 0; }
        bool isVariable() const { return value_.index() == 1; }
        bool isIdentifier() const { return value_.index() == 2; }
        bool isOperator() const { return value_.index() == 3; }

        std::optional<double> number() const {
            return isNumber() ? std::optional(std::get<0>(value_)) : std::nullopt;
        }
        std::optional<std::string> variable() const {
            return isVariable() ? std::optional(std::get<1>(value_)) : std::nullopt;
        }
        std::optional<std::string> identifier() const {
            return isIdentifier() ? std::optional(std::get<2>(value_)) : std::nullopt;
        }
        // The operator, null for the other kinds.
        std::shared_ptr<Operator> resolvedOperator() const {
            return isOperator() ? std::get<3>(value_) : nullptr;
        }
        // The built-in operator whose function name the operator carries, if any.
        std::optional<BuiltInOperator> builtInOperator() const {
            return isOperator() ? builtInOperatorFromRawValue(std::get<3>(value_)->function()) : std::nullopt;
        }

      private:
        using Storage = std::variant<double, std::string, std::string, std::shared_ptr<Operator>>;
        explicit Kind(Storage value) : value_(std::move(value)) {}
        Storage value_;
    };

    ResolvedToken(Kind kind, std::string string, TextRange range)
        : kind_(std::move(kind)), string_(std::move(string)), range_(range) {}

    const Kind& kind() const { return kind_; }
    // The raw token's text, or the fixed text of an inserted token ("*", "+", "**", "(", ")").
    const std::string& string() const { return string_; }
    // An inserted token has an empty range where it was inserted.
    const TextRange& range() const { return range_; }

  private:
    Kind kind_;
    std::string string_;
    TextRange range_;
};

std::ostream& operator<<(std::ostream& out, const ResolvedToken& token);

class TokenResolver {
  public:
    TokenResolver(Tokenizer tokenizer, TokenResolverOptions options);
    TokenResolver(std::string string, std::shared_ptr<OperatorSet> operatorSet, TokenResolverOptions options,
                  std::optional<foundation::Locale> locale = std::nullopt);

    const Tokenizer& tokenizer() const { return tokenizer_; }
    TokenResolverOptions options() const { return options_; }
    const std::optional<foundation::Locale>& locale() const { return tokenizer_.locale(); }

    // The resolved tokens in order, insertions included; throws the first MathParserError.
    std::vector<ResolvedToken> resolve() const;

  private:
    std::vector<ResolvedToken> resolveToken(const RawToken& raw, const ResolvedToken* previous) const;
    std::vector<ResolvedToken> resolveExponent(const RawToken& raw) const;
    std::shared_ptr<Operator> resolveOperator(const RawToken& raw, const ResolvedToken* previous) const;
    std::vector<ResolvedToken> implicitMultiplicationTokens(const ResolvedToken& next,
                                                            const ResolvedToken* previous) const;
    std::vector<ResolvedToken> argumentlessFunctionTokens(const ResolvedToken& next,
                                                          const ResolvedToken* previous) const;

    Tokenizer tokenizer_;
    TokenResolverOptions options_;
    std::vector<DecimalNumberFormatter> numberFormatters_;
};
