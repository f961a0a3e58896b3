#include "packages/expression/Expression.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "packages/expression/Evaluator.hpp"
#include "packages/expression/ExpressionRewriter.hpp"
#include "packages/expression/Expressionizer.hpp"
#include "packages/expression/Substitution.hpp"
#include "platform/foundation/Fatal.hpp"

Expression::Kind Expression::Kind::number(double value) {
    Kind k;
    k.case_ = Case::number;
    k.value_ = value;
    return k;
}

Expression::Kind Expression::Kind::variable(std::string name) {
    Kind k;
    k.case_ = Case::variable;
    k.name_ = std::move(name);
    return k;
}

Expression::Kind Expression::Kind::function(std::string name,
                                            std::vector<std::shared_ptr<Expression>> arguments) {
    Kind k;
    k.case_ = Case::function;
    k.name_ = std::move(name);
    k.arguments_ = std::move(arguments);
    return k;
}

std::optional<std::string> Expression::Kind::functionName() const {
    if (case_ != Case::function) return std::nullopt;
    return name_;
}

Expression::Expression(Token, Kind kind, TextRange range) : kind_(std::move(kind)), range_(range) {}

std::shared_ptr<Expression> Expression::create(Kind kind, TextRange range) {
    auto node = std::make_shared<Expression>(Token{}, std::move(kind), range);
    std::size_t deepest = 0;
    for (const std::shared_ptr<Expression>& argument : node->kind_.arguments_) {
        argument->parent_ = node;
        deepest = std::max(deepest, argument->depth_);
    }
    node->depth_ = deepest + 1;
    return node;
}

Expression::~Expression() {
    // Tear down without recursion: a degenerate tree may be deeper than the stack allows.
    if (kind_.arguments_.empty()) return;
    std::vector<std::shared_ptr<Expression>> pending = std::move(kind_.arguments_);
    kind_.arguments_.clear();
    while (!pending.empty()) {
        std::shared_ptr<Expression> node = std::move(pending.back());
        pending.pop_back();
        if (node && node.use_count() == 1) {
            for (std::shared_ptr<Expression>& argument : node->kind_.arguments_)
                pending.push_back(std::move(argument));
            node->kind_.arguments_.clear();
        }
    }
}

std::shared_ptr<Expression> Expression::parse(const std::string& text,
                                              const std::shared_ptr<OperatorSet>& operatorSet,
                                              TokenResolverOptions options,
                                              std::optional<foundation::Locale> locale) {
    OperatorSet::defaultSet()->setInterpretsPercentSignAsModulo(false);
    TokenResolver resolver(Tokenizer(text, operatorSet, std::move(locale)), options);
    return Expressionizer(TokenGrouper(std::move(resolver))).expression();
}

namespace {

std::string numberText(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    if (std::isfinite(value) && text.find_first_of(".e") == std::string::npos) text += ".0";
    return text;
}

} // namespace

std::string Expression::description() const {
    switch (kind_.case_) {
    case Kind::Case::number:
        return numberText(kind_.value_);
    case Kind::Case::variable:
        if (kind_.name_.find(' ') != std::string::npos) return "\"" + kind_.name_ + "\"";
        return "$" + kind_.name_;
    case Kind::Case::function:
        break;
    }
    std::vector<std::string> arguments;
    arguments.reserve(kind_.arguments_.size());
    for (const std::shared_ptr<Expression>& argument : kind_.arguments_)
        arguments.push_back(argument->description());
    if (const std::optional<BuiltInOperator> builtIn = builtInOperatorFromRawValue(kind_.name_)) {
        const Operator op(*builtIn);
        if (op.tokens().empty()) foundation::fatalError("Built-in operator doesn't have any tokens");
        const std::string& token = *op.tokens().begin();
        if (op.arity() == Operator::Arity::binary && arguments.size() == 2)
            return arguments[0] + " " + token + " " + arguments[1];
        if (op.arity() == Operator::Arity::unary && arguments.size() == 1)
            return op.associativity() == Operator::Associativity::right ? token + arguments[0]
                                                                        : arguments[0] + token;
    }
    std::string text = kind_.name_ + "(";
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0) text += ", ";
        text += arguments[i];
    }
    return text + ")";
}

bool Expression::operator==(const Expression& other) const {
    if (kind_.case_ != other.kind_.case_) return false;
    switch (kind_.case_) {
    case Kind::Case::number:
        return kind_.value_ == other.kind_.value_;
    case Kind::Case::variable:
        return kind_.name_ == other.kind_.name_;
    case Kind::Case::function:
        break;
    }
    if (kind_.name_ != other.kind_.name_ || kind_.arguments_.size() != other.kind_.arguments_.size())
        return false;
    for (std::size_t i = 0; i < kind_.arguments_.size(); ++i) {
        if (!(*kind_.arguments_[i] == *other.kind_.arguments_[i])) return false;
    }
    return true;
}

double Expression::substitutionValue(const Evaluator& evaluator, const Substitutions& substitutions) const {
    return evaluator.evaluate(*this, substitutions);
}

double Expression::substitutionValue(const Evaluator& evaluator) const {
    return substitutionValue(evaluator, {});
}

Substitution Expression::simplified(const Evaluator& evaluator, const Substitutions& substitutions) const {
    return Substitution(simplify(substitutions, evaluator));
}

Substitution Expression::simplified(const Evaluator& evaluator) const {
    return simplified(evaluator, {});
}

std::shared_ptr<Expression> Expression::deepCopy() const {
    if (kind_.case_ != Kind::Case::function) return create(kind_, range_);
    std::vector<std::shared_ptr<Expression>> arguments;
    arguments.reserve(kind_.arguments_.size());
    for (const std::shared_ptr<Expression>& argument : kind_.arguments_)
        arguments.push_back(argument->deepCopy());
    return create(Kind::function(kind_.name_, std::move(arguments)), range_);
}

std::shared_ptr<Expression> Expression::simplify(const Substitutions& substitutions,
                                                 const Evaluator& evaluator) const {
    switch (kind_.case_) {
    case Kind::Case::number:
        return create(kind_, range_);
    case Kind::Case::variable: {
        try {
            return create(Kind::number(evaluator.evaluate(*this, substitutions)), range_);
        } catch (...) {
            // Not computable now: keep the variable, or what its substitution simplifies to.
        }
        const auto it = substitutions.find(kind_.name_);
        if (it != substitutions.end()) {
            const Substitution simpler = it->second.simplified(evaluator, substitutions);
            if (simpler.isExpression()) {
                // A copy, so that the substitution's own tree keeps its parent links.
                const std::shared_ptr<Expression> copy = simpler.expression()->deepCopy();
                return create(copy->kind_, range_);
            }
        }
        return create(kind_, range_);
    }
    case Kind::Case::function:
        break;
    }
    std::vector<std::shared_ptr<Expression>> arguments;
    arguments.reserve(kind_.arguments_.size());
    bool allNumbers = true;
    for (const std::shared_ptr<Expression>& argument : kind_.arguments_) {
        arguments.push_back(argument->simplify(substitutions, evaluator));
        allNumbers = allNumbers && arguments.back()->kind_.isNumber();
    }
    if (allNumbers) {
        try {
            return create(Kind::number(evaluator.evaluate(*this, Substitutions{})), range_);
        } catch (...) {
            // Left unevaluated.
        }
    }
    return create(Kind::function(kind_.name_, std::move(arguments)), range_);
}

std::shared_ptr<Expression> Expression::rewrite(const Substitutions& substitutions,
                                                const ExpressionRewriter& rewriter,
                                                const Evaluator& evaluator) const {
    return rewriter.rewriteExpression(std::const_pointer_cast<Expression>(shared_from_this()), substitutions,
                                      evaluator);
}
