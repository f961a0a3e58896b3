#pragma once
// Turns an expression tree into a double: variables through substitutions or a resolver, function
// nodes (operators included) through an overrider, the function set, then a resolver.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "packages/expression/Expression.hpp"
#include "packages/expression/Function.hpp"
#include "packages/expression/FunctionSet.hpp"
#include "packages/expression/Substitution.hpp"

// Asked first for every function node (the name as written); a value ends the lookup.
using FunctionOverrider =
    std::function<std::optional<double>(const std::string& function, const EvaluationState& state)>;
// Asked for a (folded) name that the function set does not know.
using FunctionResolver =
    std::function<std::optional<double>(const std::string& function, const EvaluationState& state)>;
// Asked for a variable without a substitution; never throws.
using VariableResolver = std::function<std::optional<double>(const std::string& variable)>;

// A value: copies share the function set but keep their own mode and hooks.
class Evaluator {
  public:
    enum class AngleMode { radians = 0, degrees = 1 };

    // Nested evaluations (a tree's depth plus substitutions evaluated inside it) beyond this fail.
    static constexpr int maximumEvaluationDepth = 1100;
    // Variables whose substitution is evaluated inside another's beyond this fail as unknown.
    static constexpr int maximumSubstitutionDepth = 64;

    // A new function set holding every built-in function.
    explicit Evaluator(bool caseSensitive = false);

    // The shared case-insensitive evaluator; a copy.
    static Evaluator defaultEvaluator();

    // Throws MathParserError, or whatever a hook or a registered function throws.
    double evaluate(const Expression& expression, const Substitutions& substitutions = {}) const;
    double evaluate(const std::shared_ptr<Expression>& expression,
                    const Substitutions& substitutions = {}) const {
        return evaluate(*expression, substitutions);
    }

    // Throw FunctionRegistrationError.
    void registerFunction(const Function& function) { functionSet_->registerFunction(function); }
    void registerAlias(const std::string& alias, const std::string& functionName) {
        functionSet_->registerAlias(alias, functionName);
    }

    const std::shared_ptr<FunctionSet>& functionSet() const { return functionSet_; }

    AngleMode angleMeasurementMode() const { return angleMeasurementMode_; }
    void setAngleMeasurementMode(AngleMode mode) { angleMeasurementMode_ = mode; }
    const FunctionOverrider& functionOverrider() const { return functionOverrider_; }
    void setFunctionOverrider(FunctionOverrider overrider) { functionOverrider_ = std::move(overrider); }
    const FunctionResolver& functionResolver() const { return functionResolver_; }
    void setFunctionResolver(FunctionResolver resolver) { functionResolver_ = std::move(resolver); }
    const VariableResolver& variableResolver() const { return variableResolver_; }
    void setVariableResolver(VariableResolver resolver) { variableResolver_ = std::move(resolver); }

  private:
    double evaluateFunction(const Expression& expression, const Expression::Call& call,
                            const Substitutions& substitutions) const;
    double evaluateVariable(const Expression& expression, const std::string& name,
                            const Substitutions& substitutions) const;

    std::shared_ptr<FunctionSet> functionSet_;
    AngleMode angleMeasurementMode_ = AngleMode::radians;
    FunctionOverrider functionOverrider_;
    FunctionResolver functionResolver_;
    VariableResolver variableResolver_;
};

// Parses the text with the shared operator set and the default options, and evaluates it.
double evaluate(const std::string& text, const Evaluator& evaluator = Evaluator::defaultEvaluator(),
                const Substitutions& substitutions = {});
