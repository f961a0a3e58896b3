#pragma once
// Named functions of the evaluator: what their operation receives, and the built-in table.
#include <functional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "packages/expression/Expression.hpp"
#include "packages/expression/Substitution.hpp"
#include "packages/expression/TextRange.hpp"

class Evaluator;

// Everything a function's operation receives. Lives for the duration of one call.
struct EvaluationState {
    // The range of the function node being evaluated; errors the function raises carry it.
    TextRange expressionRange;
    // The node's arguments, not evaluated.
    const std::vector<std::shared_ptr<Expression>>& arguments;
    const Substitutions& substitutions;
    // The evaluator evaluating the node (same function set, mode and hooks).
    const Evaluator& evaluator;

    // Evaluates argument `index` with the state's evaluator and substitutions.
    double evaluateArgument(std::size_t index) const;
};

class Function {
  public:
    using Operation = std::function<double(const EvaluationState&)>;

    // What a function is: a constant, a function of the values of exactly one or two arguments, or
    // an operation given the whole call (its unevaluated arguments, for any count or lazy use).
    struct Constant {
        double value;
    };
    struct Unary {
        double (*compute)(const EvaluationState&, double);
    };
    struct Binary {
        double (*compute)(const EvaluationState&, double, double);
    };
    struct Custom {
        Operation operation;
    };
    using Kind = std::variant<Constant, Unary, Binary, Custom>;

    Function(std::string name, Operation evaluator);
    Function(std::set<std::string> names, Operation evaluator);
    Function(std::set<std::string> names, Kind kind);

    const std::set<std::string>& names() const { return names_; }
    const Kind& kind() const { return kind_; }
    // The evaluating operation as one callable.
    Operation evaluator() const;
    // Evaluates a call of a function of this kind: a wrong argument count fails with invalidArguments
    // before any argument is evaluated.
    static double call(const Kind& kind, const EvaluationState& state);
    double operator()(const EvaluationState& state) const { return call(kind_, state); }

    // The built-in table in its fixed order (96 functions, 129 names).
    static const std::vector<Function>& standardFunctions();

    // Arithmetic
    static const Function& add();
    static const Function& subtract();
    static const Function& multiply();
    static const Function& divide();
    static const Function& mod();
    static const Function& negate();
    static const Function& factorial();
    static const Function& factorial2();
    static const Function& pow();
    static const Function& sqrt();
    static const Function& cuberoot();
    static const Function& nthroot();
    static const Function& random();
    static const Function& abs();
    static const Function& percent();
    static const Function& log();
    static const Function& ln();
    static const Function& log2();
    static const Function& exp();
    // Bitwise ("and", "or", "not", "xor" are C++ keywords, hence the underscore)
    static const Function& and_();
    static const Function& or_();
    static const Function& not_();
    static const Function& xor_();
    static const Function& lshift();
    static const Function& rshift();
    // Sums and statistics
    static const Function& sum();
    static const Function& product();
    static const Function& count();
    static const Function& min();
    static const Function& max();
    static const Function& average();
    static const Function& median();
    static const Function& stddev();
    static const Function& ceil();
    static const Function& floor();
    // Trigonometry
    static const Function& sin();
    static const Function& cos();
    static const Function& tan();
    static const Function& asin();
    static const Function& acos();
    static const Function& atan();
    static const Function& atan2();
    static const Function& csc();
    static const Function& sec();
    static const Function& cotan();
    static const Function& acsc();
    static const Function& asec();
    static const Function& acotan();
    static const Function& sinh();
    static const Function& cosh();
    static const Function& tanh();
    static const Function& asinh();
    static const Function& acosh();
    static const Function& atanh();
    static const Function& csch();
    static const Function& sech();
    static const Function& cotanh();
    static const Function& acsch();
    static const Function& asech();
    static const Function& acotanh();
    static const Function& versin();
    static const Function& vercosin();
    static const Function& coversin();
    static const Function& covercosin();
    static const Function& haversin();
    static const Function& havercosin();
    static const Function& hacoversin();
    static const Function& hacovercosin();
    static const Function& exsec();
    static const Function& excsc();
    static const Function& crd();
    static const Function& dtor();
    static const Function& rtod();
    // Constants
    static const Function& true_();
    static const Function& false_();
    static const Function& phi();
    static const Function& pi();
    static const Function& pi_2();
    static const Function& pi_4();
    static const Function& tau();
    static const Function& sqrt2();
    static const Function& e();
    static const Function& log2e();
    static const Function& log10e();
    static const Function& ln2();
    static const Function& ln10();
    // Logic
    static const Function& l_and();
    static const Function& l_or();
    static const Function& l_not();
    static const Function& l_eq();
    static const Function& l_neq();
    static const Function& l_lt();
    static const Function& l_gt();
    static const Function& l_ltoe();
    static const Function& l_gtoe();
    static const Function& l_if();

  private:
    std::set<std::string> names_;
    Kind kind_;
};
