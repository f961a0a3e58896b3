/*
 * Builds, prints, compares, copies, simplifies and destroys the nodes of an expression tree. Trees
 * grow from the leaves up: create() takes finished arguments, points their parent links at the new
 * node and derives its depth. As this changes the arguments, deepCopy and simplify work on new
 * nodes and leave the original's links alone. Parsing runs the text through the token resolver,
 * the grouper and the expressionizer, while evaluation and rewriting are handed to the Evaluator
 * and the rewriter.
 */
#include "packages/expression/Expression.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "packages/expression/Evaluator.hpp"
#include "packages/expression/ExpressionRewriter.hpp"
#include "packages/expression/Expressionizer.hpp"
#include "packages/expression/MathParserError.hpp"
#include "packages/expression/Overloaded.hpp"
#include "packages/expression/Substitution.hpp"
#include "packages/expression/TokenGrouper.hpp"
#include "packages/expression/TokenResolver.hpp"
#include "platform/foundation/Fatal.hpp"

// The binding is looked up first, since the name is moved away in the next statement.
Expression::Kind Expression::Kind::function(std::string name,
                                            std::vector<std::shared_ptr<Expression>> arguments) {
    FunctionBinding binding = FunctionBinding::standard(name);
    return Kind(Call{std::make_shared<const std::string>(std::move(name)), std::move(arguments), binding});
}

// Valid for calls only: std::get throws std::bad_variant_access for a number or variable. Name and
// binding are shared with the original, so no new lookup is needed.
Expression::Kind Expression::Kind::withArguments(std::vector<std::shared_ptr<Expression>> arguments) const {
    const Call& call = std::get<Call>(value_);
    return Kind(Call{call.name, std::move(arguments), call.binding});
}

std::optional<std::string> Expression::Kind::functionName() const {
    const auto* call = std::get_if<Call>(&value_);
    if (call == nullptr) return std::nullopt;
    return *call->name;
}

// 0 also stands for "not a number", so check isNumber() where the difference matters.
double Expression::Kind::numberValue() const {
    const auto* number = std::get_if<Number>(&value_);
    return number != nullptr ? number->value : 0;
}

// Returns a reference, so the empty answer for numbers has to be a static string. The other
// results live only as long as the node's own data.
const std::string& Expression::Kind::name() const {
    static const std::string none;
    if (const auto* variable = std::get_if<Variable>(&value_)) return variable->name;
    if (const auto* call = std::get_if<Call>(&value_)) return *call->name;
    return none;
}

const std::vector<std::shared_ptr<Expression>>& Expression::Kind::arguments() const {
    static const std::vector<std::shared_ptr<Expression>> none;
    const auto* call = std::get_if<Call>(&value_);
    return call != nullptr ? call->arguments : none;
}

Expression::Expression(Token, Kind kind, TextRange range) : kind_(std::move(kind)), range_(range) {}

// Parent links are set here and not in the constructor, because a node has no shared_ptr to itself
// until make_shared returns. The arguments must not be null. An argument that already belongs to
// another tree has its parent link moved to this node.
std::shared_ptr<Expression> Expression::create(Kind kind, TextRange range) {
    auto node = std::make_shared<Expression>(Token{}, std::move(kind), range);
    if (const auto* call = std::get_if<Call>(&node->kind_.value_)) {
        std::size_t deepest = 0;
        for (const std::shared_ptr<Expression>& argument : call->arguments) {
            argument->parent_ = node;
            deepest = std::max(deepest, argument->depth_);
        }
        // Arguments of depths 1 and 3 give 4; a call without arguments gets 1.
        node->depth_ = deepest + 1;
    }
    return node;
}

Expression::~Expression() {
    // Tear down without recursion: a degenerate tree may be deeper than the stack allows.
    auto* call = std::get_if<Call>(&kind_.value_);
    if (call == nullptr || call->arguments.empty()) return;
    std::vector<std::shared_ptr<Expression>> pending = std::move(call->arguments);
    call->arguments.clear();
    while (!pending.empty()) {
        std::shared_ptr<Expression> node = std::move(pending.back());
        pending.pop_back();
        // A count of 1 means this loop is the only owner, so the node's arguments can be taken.
        // Its own destructor then finds none and returns at once, which keeps the recursion flat.
        // A node still held elsewhere keeps its arguments.
        if (node && node.use_count() == 1) {
            if (auto* inner = std::get_if<Call>(&node->kind_.value_)) {
                for (std::shared_ptr<Expression>& argument : inner->arguments)
                    pending.push_back(std::move(argument));
                inner->arguments.clear();
            }
        }
    }
}

// With the shared operator set, this turns percent-as-modulo off on the set itself, and it stays
// off after the call.
std::shared_ptr<Expression> Expression::parse(const std::string& text,
                                              const std::shared_ptr<OperatorSet>& operatorSet,
                                              TokenResolverOptions options,
                                              std::optional<foundation::Locale> locale) {
    // Only the shared set is switched: a caller's own set may be in use on another thread.
    if (operatorSet == OperatorSet::defaultSet()) operatorSet->setInterpretsPercentSignAsModulo(false);
    ResolvedTokens tokens = TokenResolver::resolveTokens(text, *operatorSet, options, locale);
    // Changes the tokens in place and has to run before the tree is built from them.
    TokenGrouper::groupInPlace(tokens);
    return Expressionizer::build(tokens);
}

namespace {

std::string numberText(double value) {
    char buffer[64];
    // to_chars writes the shortest text that reads back as the same double, well within 64 bytes.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    // Marks whole numbers as doubles: 3 prints as "3.0". "1e+30" already has an exponent, and
    // infinities and NaN stay as they are.
    if (std::isfinite(value) && text.find_first_of(".e") == std::string::npos) text += ".0";
    return text;
}

} // namespace

std::string Expression::description() const {
    return std::visit(Overloaded{
                          [](const Number& number) { return numberText(number.value); },
                          [](const Variable& variable) {
                              // Names with a space are quoted, since "$" would not show where they
                              // end.
                              if (variable.name.find(' ') != std::string::npos)
                                  return "\"" + variable.name + "\"";
                              return "$" + variable.name;
                          },
                          [](const Call& call) {
                              std::vector<std::string> arguments;
                              arguments.reserve(call.arguments.size());
                              for (const std::shared_ptr<Expression>& argument : call.arguments)
                                  arguments.push_back(argument->description());
                              // Operator notation is used only if the name is a built-in operator
                              // and the argument count fits its arity; otherwise the call prints
                              // as name(arguments).
                              if (const std::optional<BuiltInOperator> builtIn =
                                      builtin_operator::fromRawValue(*call.name)) {
                                  const Operator op(*builtIn);
                                  if (op.tokens().empty())
                                      foundation::fatalError("Built-in operator doesn't have any tokens");
                                  const std::string& token = *op.tokens().begin();
                                  if (op.arity() == Operator::Arity::binary && arguments.size() == 2)
                                      return arguments[0] + " " + token + " " + arguments[1];
                                  // A right-associative unary operator stands before its operand,
                                  // others after it.
                                  if (op.arity() == Operator::Arity::unary && arguments.size() == 1)
                                      return op.associativity() == Operator::Associativity::right
                                                 ? token + arguments[0]
                                                 : arguments[0] + token;
                              }
                              std::string text = *call.name + "(";
                              for (std::size_t i = 0; i < arguments.size(); ++i) {
                                  if (i > 0) text += ", ";
                                  text += arguments[i];
                              }
                              return text + ")";
                          },
                      },
                      kind_.value_);
}

// Compares structure only: ranges, parents and bindings don't count. Names must match exactly,
// including case, and arguments must be in the same order. A tree holding NaN is not equal even to
// itself.
bool Expression::operator==(const Expression& other) const {
    if (kind_.value_.index() != other.kind_.value_.index()) return false;
    return std::visit(Overloaded{
                          [](const Number& a, const Number& b) { return a.value == b.value; },
                          [](const Variable& a, const Variable& b) { return a.name == b.name; },
                          [](const Call& a, const Call& b) {
                              if (*a.name != *b.name || a.arguments.size() != b.arguments.size())
                                  return false;
                              for (std::size_t i = 0; i < a.arguments.size(); ++i)
                                  if (!(*a.arguments[i] == *b.arguments[i])) return false;
                              return true;
                          },
                          [](const auto&, const auto&) { return false; },
                      },
                      kind_.value_, other.kind_.value_);
}

// Makes a tree usable as a substitution: it goes back to the evaluator with the same map, so its
// own variables are looked up there too.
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

// Needed wherever nodes go under a new parent while the old tree stays in use. Ranges are kept,
// and the constant name strings are shared, not copied. Recurses once per level of the tree.
std::shared_ptr<Expression> Expression::deepCopy() const {
    const auto* call = std::get_if<Call>(&kind_.value_);
    if (call == nullptr) return create(kind_, range_);
    std::vector<std::shared_ptr<Expression>> arguments;
    arguments.reserve(call->arguments.size());
    for (const std::shared_ptr<Expression>& argument : call->arguments)
        arguments.push_back(argument->deepCopy());
    return create(kind_.withArguments(std::move(arguments)), range_);
}

// Returns a new tree in which the parts that can be computed are numbers. With standard functions
// and x unknown, 2 * 3 + x becomes 6 + x: the product has only number arguments and is evaluated,
// while the sum keeps its call because x stays a variable.
std::shared_ptr<Expression> Expression::simplify(const Substitutions& substitutions,
                                                 const Evaluator& evaluator) const {
    if (kind_.isNumber()) return create(kind_, range_);
    if (const auto* variable = std::get_if<Variable>(&kind_.value_)) {
        // Only MathParserError means "keep it"; anything else a hook or function throws leaves
        // simplify().
        try {
            return create(Kind::number(evaluator.evaluate(*this, substitutions)), range_);
        } catch (const MathParserError&) {
            // Not computable now: keep the variable, or what its substitution simplifies to.
        }
        const auto it = substitutions.find(variable->name);
        if (it != substitutions.end()) {
            const Substitution simpler = it->second.simplified(evaluator, substitutions);
            if (simpler.isExpression()) {
                // A copy, so that the substitution's own tree keeps its parent links.
                const std::shared_ptr<Expression> copy = simpler.expression()->deepCopy();
                // Takes the copy's content but this variable's range, so the result still points
                // to where the variable stood in the text. create() moves the copied arguments
                // under the new node; the copy's root is then destroyed, and the use count check
                // in the destructor keeps those arguments whole.
                return create(copy->kind_, range_);
            }
        }
        return create(kind_, range_);
    }
    const Call& call = std::get<Call>(kind_.value_);
    std::vector<std::shared_ptr<Expression>> arguments;
    arguments.reserve(call.arguments.size());
    // Stays true for a call without arguments, so such a call is tried as well.
    bool allNumbers = true;
    for (const std::shared_ptr<Expression>& argument : call.arguments) {
        arguments.push_back(argument->simplify(substitutions, evaluator));
        allNumbers = allNumbers && arguments.back()->kind_.isNumber();
    }
    if (allNumbers) {
        try {
            return create(Kind::number(evaluator.evaluate(*this, Substitutions{})), range_);
        } catch (const MathParserError&) {
            // Left unevaluated.
        }
    }
    // Reached when some argument isn't a number or the evaluation failed: the call remains, over
    // its simplified arguments.
    return create(kind_.withArguments(std::move(arguments)), range_);
}

// shared_from_this() needs a node owned by a shared_ptr, which create() ensures. The cast drops
// const because the rewriter receives this very node, not a copy.
std::shared_ptr<Expression> Expression::rewrite(const Substitutions& substitutions,
                                                const ExpressionRewriter& rewriter,
                                                const Evaluator& evaluator) const {
    return rewriter.rewriteExpression(std::const_pointer_cast<Expression>(shared_from_this()), substitutions,
                                      evaluator);
}
