/*
 * Computes a tree's value by recursion. Numbers answer directly, variables go through the
 * substitutions and then the resolver, and calls go through the overrider, the function set and
 * the function resolver, the first answer winning. Functions and hooks receive the argument nodes
 * unevaluated, together with this evaluator and the substitutions. Two counters per thread bound
 * the nesting, and a name that nothing answers ends in a MathParserError with the node's range.
 */
#include "packages/expression/Evaluator.hpp"

#include "packages/expression/MathParserError.hpp"

namespace {

// Nesting of evaluations on this thread: a tree's depth, plus whatever substitutions evaluate
// inside it. Bounded so that a self-referring substitution fails instead of exhausting the stack.
thread_local int evaluationDepth = 0;
// Counted apart from evaluationDepth because its limit is far lower: a variable that stands for
// itself fails on the 65th nested entry, when the count is already 64.
thread_local int substitutionDepth = 0;

// Counts one level for as long as it lives, also when an exception unwinds it. The limit is
// checked before the increment: a constructor that throws gets no destructor call, so the count
// stays balanced. A copy would decrement twice.
class DepthScope {
  public:
    DepthScope(int& depth, int limit, const MathParserError::Kind& kindOnOverflow, TextRange range)
        : depth_(depth) {
        if (depth_ >= limit) throw MathParserError(kindOnOverflow, range);
        ++depth_;
    }
    ~DepthScope() { --depth_; }
    DepthScope(const DepthScope&) = delete;
    DepthScope& operator=(const DepthScope&) = delete;

  private:
    int& depth_;
};

} // namespace

Evaluator::Evaluator(bool caseSensitive) : functionSet_(FunctionSet::withStandardFunctions(caseSensitive)) {}

// The shared instance is never destroyed. The copies returned all use its function set, so a
// function registered through one of them is known to the others too.
Evaluator Evaluator::defaultEvaluator() {
    static const Evaluator* const shared = new Evaluator(false);
    return *shared;
}

double Evaluator::evaluate(const Expression& expression, const Substitutions& substitutions) const {
    const Expression::Kind::Value& kind = expression.kind().value();
    if (const auto* number = std::get_if<Expression::Number>(&kind)) return number->value;
    if (const auto* variable = std::get_if<Expression::Variable>(&kind))
        return evaluateVariable(expression, variable->name, substitutions);
    // Numbers and variables have returned by now, so a Call is the only alternative left and only
    // calls count here.
    DepthScope scope(evaluationDepth, maximumEvaluationDepth, MathParserError::Kind::invalidFormat(),
                     expression.range());
    return evaluateFunction(expression, std::get<Expression::Call>(kind), substitutions);
}

double Evaluator::evaluateVariable(const Expression& expression, const std::string& name,
                                   const Substitutions& substitutions) const {
    const auto it = substitutions.find(name);
    if (it != substitutions.end()) {
        DepthScope scope(substitutionDepth, maximumSubstitutionDepth,
                         MathParserError::Kind::unknownVariable(name), expression.range());
        DepthScope nested(evaluationDepth, maximumEvaluationDepth,
                          MathParserError::Kind::unknownVariable(name), expression.range());
        // The whole map is passed on, so a substitution can use other variables, or itself, which
        // the two scopes above bound.
        return it->second.substitutionValue(*this, substitutions);
    }
    if (variableResolver_) {
        if (const std::optional<double> value = variableResolver_(name)) return *value;
    }
    throw MathParserError(MathParserError::Kind::unknownVariable(name), expression.range());
}

double Evaluator::evaluateFunction(const Expression& expression, const Expression::Call& call,
                                   const Substitutions& substitutions) const {
    const std::string& name = *call.name;
    const EvaluationState state{expression.range(), call.arguments, substitutions, *this};
    if (functionOverrider_) {
        if (const std::optional<double> value = functionOverrider_(name, state)) return *value;
    }
    // A set never holds a function of its own under a standard function's name, so the standard
    // function bound when the node was built is the one the set would find.
    if (functionSet_->hasStandardFunctions()) {
        // The binding spares a lookup by name. It is null when the node has none for this set's
        // case mode, and the lookup below takes over.
        if (const FunctionRegistration* bound = call.binding.forSet(functionSet_->caseSensitive()))
            return Function::call(bound->function, state);
    }
    if (const Function::Kind* function = functionSet_->evaluator(name))
        return Function::call(*function, state);
    if (functionResolver_) {
        if (const std::optional<double> value = functionResolver_(functionSet_->folded(name), state))
            return *value;
    }
    throw MathParserError(MathParserError::Kind::unknownFunction(name), expression.range());
}

double evaluate(const std::string& text, const Evaluator& evaluator, const Substitutions& substitutions) {
    const std::shared_ptr<Expression> tree = Expression::parse(text);
    return evaluator.evaluate(*tree, substitutions);
}
