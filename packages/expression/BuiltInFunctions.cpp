// The built-in function table: arithmetic, bitwise, statistics, rounding, trigonometry, constants
// and logic. Every function checks its argument count before evaluating anything.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <vector>

#include "packages/expression/Evaluator.hpp"
#include "packages/expression/Function.hpp"
#include "packages/expression/MathParserError.hpp"
#include "packages/expression/Overloaded.hpp"

namespace {

// Written with fewer digits than the "pi" constant further down, but both round to the same
// double.
constexpr double kPi = 3.141592653589793;

// Being noreturn, it can end a branch of a value-returning function without a return statement.
// The error carries the state's expressionRange, which ties it to a place in the expression.
[[noreturn]] void fail(const EvaluationState& s, MathParserError::Kind kind) {
    throw MathParserError(std::move(kind), s.expressionRange);
}

// Must run before arguments are indexed or evaluated. A wrong count is then reported as such,
// ahead of any error an argument would raise.
void requireCount(const EvaluationState& s, std::size_t n) {
    if (s.arguments.size() != n) fail(s, MathParserError::Kind::invalidArguments());
}

void requireAtLeast(const EvaluationState& s, std::size_t n) {
    if (s.arguments.size() < n) fail(s, MathParserError::Kind::invalidArguments());
}

// Applied to the input of the circular functions. In degrees mode 180 becomes kPi; in the other
// mode x passes through as radians.
double angleIn(const EvaluationState& s, double x) {
    return s.evaluator.angleMeasurementMode() == Evaluator::AngleMode::degrees ? x / 180.0 * kPi : x;
}

// The reverse of angleIn, applied to the result of inverse functions: in degrees mode atan(1), a
// quarter of kPi, comes out as 45.
double angleOut(const EvaluationState& s, double r) {
    return s.evaluator.angleMeasurementMode() == Evaluator::AngleMode::degrees ? r / kPi * 180.0 : r;
}

double divideChecked(const EvaluationState& s, double numerator, double divisor) {
    // Only an exact zero, of either sign, is refused. A NaN divisor compares unequal to zero and
    // gives a NaN quotient.
    if (divisor == 0) fail(s, MathParserError::Kind::divideByZero());
    return numerator / divisor;
}

// The left operands that an addition or subtraction has evaluated while it evaluates its right
// operand. A percentage on the right reads its base from here instead of evaluating the left operand
// again, which would take exponential time in chains such as "1+1%+1%+...".
struct PendingLeftOperand {
    // The three pointers serve as identity only: percent compares them and never reads through
    // them. Together they say which operand was evaluated, with which variables and by which
    // evaluator, since the same node may have another value under other substitutions.
    const Expression* node;
    const Substitutions* substitutions;
    const Evaluator* evaluator;
    double value;
};
// One stack per thread, because the function objects are shared statics and evaluations on
// different threads must not see each other's operands. Entries nest the way additions and
// subtractions nest.
thread_local std::vector<PendingLeftOperand> pendingLeftOperands;

class PendingLeftOperandScope {
  public:
    // Reads the first argument, so the count must have been checked. Create it after the left
    // operand has been evaluated and keep it alive while the right one is.
    PendingLeftOperandScope(const EvaluationState& s, double value) {
        pendingLeftOperands.push_back({s.arguments[0].get(), &s.substitutions, &s.evaluator, value});
    }
    // Runs during unwinding too, so an error in the right operand leaves no stale entry behind.
    // Scopes end in reverse order of creation, which makes the last entry this scope's own; a copy
    // would pop twice, hence the deleted copy operations.
    ~PendingLeftOperandScope() { pendingLeftOperands.pop_back(); }
    PendingLeftOperandScope(const PendingLeftOperandScope&) = delete;
    PendingLeftOperandScope& operator=(const PendingLeftOperandScope&) = delete;
};

// The largest n whose n! fits a signed 64-bit integer (20), found as the engine always has.
std::int64_t integerFactorialLimit() {
    // Computed once, on first use.
    static const std::int64_t limit = [] {
        std::int64_t m = std::numeric_limits<std::int64_t>::max();
        std::int64_t n = 1;
        do {
            n += 1;
            // After this step m is the 64-bit maximum divided by n!, rounded down. At n = 19 it is
            // 75, and 20 < 75 continues; at n = 20 it is 3, and 21 < 3 stops the loop, so 20 is
            // returned.
            m /= n;
        } while (n + 1 < m);
        return n;
    }();
    return limit;
}

double factorialValue(double x) {
    // Fractions, negatives, 0, 1 and NaN go to the gamma function, where x! equals gamma(x + 1):
    // 0.5 gives about 0.886 and 0 gives 1. The negated comparison is what sends NaN this way.
    // Below this line x is a whole number above 1, or infinity.
    if (!(x > 1) || x != std::floor(x)) return std::tgamma(x + 1);
    // Up to 20 the product is built in integers and rounded at most once, in the conversion to
    // double.
    if (x <= static_cast<double>(integerFactorialLimit())) {
        const auto n = static_cast<std::int64_t>(x);
        std::int64_t product = 1;
        for (std::int64_t i = 2; i <= n; ++i)
            product *= i;
        return static_cast<double>(product);
    }
    // 170! is the largest factorial a double can hold, about 7.26e306. From 171 on the result is
    // infinity, which also spares the int conversion and the loop from huge x.
    if (x <= 170) {
        const auto n = static_cast<int>(x);
        double product = 1;
        for (int i = 2; i <= n; ++i)
            product *= i;
        return product;
    }
    return std::numeric_limits<double>::infinity();
}

// Bitwise operands: finite values in [-2^63, 2^63), fraction dropped. Anything else is refused
// rather than converted with undefined behaviour.
std::int64_t bitwiseOperand(const EvaluationState& s, double v) {
    // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
    // The upper bound is exclusive because 2^63 itself doesn't fit the integer type.
    if (!(v >= -9223372036854775808.0 && v < 9223372036854775808.0))
        fail(s, MathParserError::Kind::invalidArguments());
    // The conversion drops the fraction towards zero: 6.9 becomes 6 and -6.9 becomes -6.
    return static_cast<std::int64_t>(v);
}

// Shifts as unsigned so that negative values and bits moved past the top are well defined. The
// caller must keep places within 0 to 63; leftShift and rightShift do.
std::int64_t shiftLeft(std::int64_t a, std::int64_t places) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) << places);
}

// Copies of the sign bit move in from the left, so -8 shifted by 1 is -4. As in shiftLeft, places
// must be within 0 to 63.
std::int64_t shiftRight(std::int64_t a, std::int64_t places) {
    return a >> places;
} // arithmetic

// Accepts any shift count, with a negative one shifting the other way: (3, 2) gives 12 and (8, -2)
// gives 2. Counts of 64 or more push out every bit and leave 0.
std::int64_t leftShift(std::int64_t a, std::int64_t s) {
    if (s >= 64) return 0;
    if (s >= 0) return shiftLeft(a, s);
    // The lower bound keeps -s within 63 and also avoids negating the smallest 64-bit integer,
    // which would overflow.
    if (s >= -63) return shiftRight(a, -s);
    // Further right than 63 places only the sign is left: 0 for a >= 0, -1 for negative a.
    return shiftRight(a, 63);
}

// The mirror of leftShift: (-8, 1) gives -4 and (3, -2) gives 12. A count of 64 or more leaves
// just the sign, while one below -63 moves every bit out to the left and gives 0.
std::int64_t rightShift(std::int64_t a, std::int64_t s) {
    if (s >= 64) return a >= 0 ? 0 : -1;
    if (s >= 0) return shiftRight(a, s);
    if (s >= -63) return shiftLeft(a, -s);
    return 0;
}

using Names = std::set<std::string>;

// The table's lambdas convert to this plain function pointer, so they can't capture; whatever they
// need comes through the state. They receive an evaluated argument, because Function::call checks
// the count and evaluates first.
Function unary(Names names, double (*compute)(const EvaluationState&, double)) {
    return Function(std::move(names), Function::Unary{compute});
}

// As unary, with two values evaluated left to right. An operation that must see its argument
// nodes, or leave some unevaluated, has to be a custom Function instead.
Function binary(Names names, double (*compute)(const EvaluationState&, double, double)) {
    return Function(std::move(names), Function::Binary{compute});
}

Function constant(Names names, double value) {
    return Function(std::move(names), Function::Constant{value});
}

double truth(bool value) {
    return value ? 1.0 : 0.0;
}

} // namespace

double EvaluationState::evaluateArgument(std::size_t index) const {
    // The argument is evaluated under the caller's evaluator and variables. Nothing is stored
    // here, so a second call for the same index evaluates it again.
    return evaluator.evaluate(*arguments[index], substitutions);
}

// Custom operations get the raw state: checking the count and evaluating arguments is their own
// job.
Function::Function(std::string name, Operation evaluator)
    : names_{std::move(name)}, kind_(Custom{std::move(evaluator)}) {}

Function::Function(std::set<std::string> names, Operation evaluator)
    : names_(std::move(names)), kind_(Custom{std::move(evaluator)}) {}

Function::Function(std::set<std::string> names, Kind kind)
    : names_(std::move(names)), kind_(std::move(kind)) {}

Function::Operation Function::evaluator() const {
    // Captures a copy of the kind, so the returned operation stays valid after this Function is
    // gone.
    return [kind = kind_](const EvaluationState& state) { return call(kind, state); };
}

double Function::call(const Kind& kind, const EvaluationState& state) {
    // Dispatches on the kind of function. For constants, unary and binary functions the argument
    // rules are enforced here; custom ones are simply run.
    return std::visit(Overloaded{
                          [&state](const Constant& constant) {
                              // A constant takes no arguments, so pi(1) is refused.
                              requireCount(state, 0);
                              return constant.value;
                          },
                          [&state](const Unary& unary) {
                              requireCount(state, 1);
                              return unary.compute(state, state.evaluateArgument(0));
                          },
                          [&state](const Binary& binary) {
                              requireCount(state, 2);
                              // Separate statements fix the order, left before right. Inside one
                              // call expression C++ would leave it open, and with it which
                              // operand's error is thrown or which one draws from random() first.
                              const double a = state.evaluateArgument(0);
                              const double b = state.evaluateArgument(1);
                              return binary.compute(state, a, b);
                          },
                          [&state](const Custom& custom) { return custom.operation(state); },
                      },
                      kind);
}

// Defines an accessor around one function-local static, built on first use and handed out by
// reference from then on. The definition is variadic because the commas in name lists and lambda
// bodies would otherwise split it into several macro arguments.
#define VARNEL_BUILTIN(member, ...)                                                                          \
    const Function& Function::member() {                                                                     \
        static const Function function = __VA_ARGS__;                                                        \
        return function;                                                                                     \
    }

// Arithmetic

const Function& Function::add() {
    static const Function function(Names{"add"}, [](const EvaluationState& s) {
        requireCount(s, 2);
        const double a = s.evaluateArgument(0);
        // From here until the return, a percentage on the right finds a as its base. In 200+10%
        // the right operand gives 0.1 * 200 = 20, and the sum is 220.
        PendingLeftOperandScope scope(s, a);
        return a + s.evaluateArgument(1);
    });
    return function;
}

const Function& Function::subtract() {
    static const Function function(Names{"subtract"}, [](const EvaluationState& s) {
        requireCount(s, 2);
        const double a = s.evaluateArgument(0);
        // Same protocol as add: 200-10% takes 20 away and gives 180.
        PendingLeftOperandScope scope(s, a);
        return a - s.evaluateArgument(1);
    });
    return function;
}

// Both names reach the same product. A percentage under a multiplication gets no base, so 5*10% is
// 0.5.
VARNEL_BUILTIN(multiply, binary({"multiply", "implicitmultiply"},
                                [](const EvaluationState&, double a, double b) { return a * b; }))
VARNEL_BUILTIN(divide, binary({"divide"}, [](const EvaluationState& s, double a, double b) {
                   return divideChecked(s, a, b);
               }))
VARNEL_BUILTIN(mod, binary({"mod", "modulo"},
                           [](const EvaluationState&, double a, double b) { return std::fmod(a, b); }))
VARNEL_BUILTIN(negate, unary({"negate"}, [](const EvaluationState&, double x) { return -x; }))
VARNEL_BUILTIN(factorial,
               unary({"factorial"}, [](const EvaluationState&, double x) { return factorialValue(x); }))

VARNEL_BUILTIN(factorial2, unary({"factorial2"}, [](const EvaluationState& s, double x) {
                   // Accepts whole numbers from 1 up; the negated comparison refuses NaN as well
                   // as 0 and negatives.
                   if (!(x >= 1) || x != std::floor(x)) fail(s, MathParserError::Kind::invalidArguments());
                   // Even x = 2k: taking a 2 out of each factor leaves 2^k * k!. For 6, k is 3 and
                   // 8 * 6 = 48 = 6 * 4 * 2.
                   if (std::fmod(x, 2) == 0) {
                       const double k = x * 0.5;
                       return std::exp2(k) * factorialValue(k);
                   }
                   // Odd x = 2k - 1: the full factorial of 2k divided by its even factors, 2^k *
                   // k!. For 5, k is 3 and 720 / (8 * 6) = 15 = 5 * 3 * 1.
                   const double k = (x + 1) * 0.5;
                   return factorialValue(2 * k) / (std::exp2(k) * factorialValue(k));
               }))

VARNEL_BUILTIN(pow,
               binary({"pow"}, [](const EvaluationState&, double a, double b) { return std::pow(a, b); }))
VARNEL_BUILTIN(sqrt, unary({"sqrt"}, [](const EvaluationState&, double x) { return std::sqrt(x); }))

VARNEL_BUILTIN(cuberoot, unary({"cuberoot"}, [](const EvaluationState&, double x) {
                   constexpr double third = 0.3333333333333333;
                   // std::pow gives NaN for a negative base with a fractional exponent, so the
                   // root is taken of -x and the sign put back: -8 gives about -2.
                   return x < 0 ? -std::pow(-x, third) : std::pow(x, third);
               }))

VARNEL_BUILTIN(nthroot, binary({"nthroot"}, [](const EvaluationState& s, double a, double b) {
                   // Checked first because the exponent below is 1 / b.
                   if (b == 0) fail(s, MathParserError::Kind::divideByZero());
                   // A positive odd index has a real root for negative a: nthroot(-8, 3) gives
                   // about -2. With an even index, as in nthroot(-4, 2), std::pow returns NaN.
                   if (a < 0 && std::fmod(b, 2) == 1) return -std::pow(-a, 1 / b);
                   return std::pow(a, 1 / b);
               }))

const Function& Function::random() {
    static const Function function(Names{"random"}, [](const EvaluationState& s) {
        // Takes no argument (0 to 1), an upper bound, or a lower and an upper bound.
        if (s.arguments.size() > 2) fail(s, MathParserError::Kind::invalidArguments());
        std::vector<double> values;
        for (std::size_t i = 0; i < s.arguments.size(); ++i)
            values.push_back(s.evaluateArgument(i));
        double low = 0;
        double high = 1;
        if (values.size() == 1) {
            // Negated so that NaN is refused along with zero and negative bounds; the two-argument
            // check below works the same way and also refuses equal bounds.
            if (!(values[0] > 0)) fail(s, MathParserError::Kind::invalidArguments());
            high = values[0];
        } else if (values.size() == 2) {
            if (!(values[0] < values[1])) fail(s, MathParserError::Kind::invalidArguments());
            low = values[0];
            high = values[1];
        }
        // drand48 returns a value from 0 up to but not including 1, which is stretched over the
        // range: a draw of 0.5 in random(5, 10) gives 7.5.
        return low + ::drand48() * (high - low);
    });
    return function;
}

VARNEL_BUILTIN(abs, unary({"abs"}, [](const EvaluationState&, double x) { return std::fabs(x); }))

const Function& Function::percent() {
    // Returns a plain fraction unless it is the direct right operand of an addition or
    // subtraction; then it is that fraction of the left operand. So 10% is 0.1, 200+10% adds 20,
    // and 10%+200 adds 0.1 to 200.
    static const Function function(Names{"percent"}, [](const EvaluationState& s) {
        requireCount(s, 1);
        const double p = s.evaluateArgument(0) / 100;
        // The state doesn't name the node being evaluated, so it is reached as the parent of its
        // own argument; that node's parent is the operation around it. Either may be absent, as
        // for a percentage standing alone.
        const std::shared_ptr<Expression> node = s.arguments[0]->parent();
        const std::shared_ptr<Expression> outer = node ? node->parent() : nullptr;
        if (!outer) return p;
        const Expression::Kind& kind = outer->kind();
        if (!kind.isFunction() || (kind.name() != "add" && kind.name() != "subtract")) return p;
        // Compares nodes by identity, so only the right operand itself qualifies. In 200+2*10% the
        // parent is the multiplication, and the percentage stays 0.1.
        if (kind.arguments().size() < 2 || kind.arguments()[1].get() != node.get()) return p;
        const Expression* left = kind.arguments()[0].get();
        // Searched from the innermost entry outwards, as the nearest enclosing addition or
        // subtraction pushed last. In 1+1%+1% the second percentage finds 1.01 already computed
        // and gives 0.0101.
        for (auto it = pendingLeftOperands.rbegin(); it != pendingLeftOperands.rend(); ++it) {
            if (it->node == left && it->substitutions == &s.substitutions && it->evaluator == &s.evaluator)
                return p * it->value;
        }
        // Reached when no pending entry matches; the left operand is then evaluated here.
        return p * s.evaluator.evaluate(*left, s.substitutions);
    });
    return function;
}

// "log" is base 10 and "ln" is the natural logarithm: log(100) is 2. Arguments outside the domain
// raise no error: zero gives minus infinity and negative numbers NaN.
VARNEL_BUILTIN(log, unary({"log"}, [](const EvaluationState&, double x) { return std::log10(x); }))
VARNEL_BUILTIN(ln, unary({"ln"}, [](const EvaluationState&, double x) { return std::log(x); }))
VARNEL_BUILTIN(log2, unary({"log2"}, [](const EvaluationState&, double x) { return std::log2(x); }))
VARNEL_BUILTIN(exp, unary({"exp"}, [](const EvaluationState&, double x) { return std::exp(x); }))

// Bitwise

VARNEL_BUILTIN(and_, binary({"and"}, [](const EvaluationState& s, double a, double b) {
                   // Works on the truncated integers, so 6.9 and 3 give 6 & 3 = 2. The result
                   // returns as a double, which holds integers exactly up to 2^53.
                   return static_cast<double>(bitwiseOperand(s, a) & bitwiseOperand(s, b));
               }))
VARNEL_BUILTIN(or_, binary({"or"}, [](const EvaluationState& s, double a, double b) {
                   return static_cast<double>(bitwiseOperand(s, a) | bitwiseOperand(s, b));
               }))
VARNEL_BUILTIN(not_, unary({"not"}, [](const EvaluationState& s, double x) {
                   // Flips all 64 bits of the signed value, so 5 becomes -6.
                   return static_cast<double>(~bitwiseOperand(s, x));
               }))
VARNEL_BUILTIN(xor_, binary({"xor"}, [](const EvaluationState& s, double a, double b) {
                   return static_cast<double>(bitwiseOperand(s, a) ^ bitwiseOperand(s, b));
               }))
VARNEL_BUILTIN(lshift, binary({"lshift"}, [](const EvaluationState& s, double a, double b) {
                   // The shift count passes through bitwiseOperand as well, so its fraction is
                   // dropped and NaN is refused.
                   return static_cast<double>(leftShift(bitwiseOperand(s, a), bitwiseOperand(s, b)));
               }))
VARNEL_BUILTIN(rshift, binary({"rshift"}, [](const EvaluationState& s, double a, double b) {
                   return static_cast<double>(rightShift(bitwiseOperand(s, a), bitwiseOperand(s, b)));
               }))

// Sums and statistics

const Function& Function::sum() {
    static const Function function(Names{"sum", "∑"}, [](const EvaluationState& s) {
        // An empty call is an error rather than 0.
        requireAtLeast(s, 1);
        double total = 0;
        for (std::size_t i = 0; i < s.arguments.size(); ++i)
            total += s.evaluateArgument(i);
        return total;
    });
    return function;
}

const Function& Function::product() {
    static const Function function(Names{"product", "∏"}, [](const EvaluationState& s) {
        requireAtLeast(s, 1);
        // Starts at 1, the neutral value of multiplication.
        double total = 1;
        for (std::size_t i = 0; i < s.arguments.size(); ++i)
            total *= s.evaluateArgument(i);
        return total;
    });
    return function;
}

const Function& Function::count() {
    // Counts the arguments without evaluating them, so count(1/0) is 1 and an empty call gives 0.
    static const Function function(
        Names{"count"}, [](const EvaluationState& s) { return static_cast<double>(s.arguments.size()); });
    return function;
}

const Function& Function::min() {
    static const Function function(Names{"min"}, [](const EvaluationState& s) {
        requireAtLeast(s, 1);
        double result = std::numeric_limits<double>::max();
        for (std::size_t i = 0; i < s.arguments.size(); ++i) {
            const double v = s.evaluateArgument(i);
            // A NaN compares false here and is passed over when other arguments are smaller than
            // the start value.
            if (v < result) result = v;
        }
        return result;
    });
    return function;
}

const Function& Function::max() {
    static const Function function(Names{"max"}, [](const EvaluationState& s) {
        requireAtLeast(s, 1);
        // lowest() and not min(): for doubles min() is the smallest positive normal value, which
        // would beat every negative argument.
        double result = std::numeric_limits<double>::lowest();
        for (std::size_t i = 0; i < s.arguments.size(); ++i) {
            const double v = s.evaluateArgument(i);
            if (result <= v) result = v;
        }
        return result;
    });
    return function;
}

const Function& Function::average() {
    static const Function function(Names{"average", "avg", "mean"}, [](const EvaluationState& s) {
        requireAtLeast(s, 1);
        // sum runs on the same state, so it sees the same arguments and variables: average(1, 2,
        // 6) is 9 / 3 = 3.
        return Function::sum()(s) / static_cast<double>(s.arguments.size());
    });
    return function;
}

const Function& Function::median() {
    static const Function function(Names{"median"}, [](const EvaluationState& s) {
        // A single value is refused, as in stddev.
        requireAtLeast(s, 2);
        std::vector<double> values;
        values.reserve(s.arguments.size());
        for (std::size_t i = 0; i < s.arguments.size(); ++i)
            values.push_back(s.evaluateArgument(i));
        // The middle of the sorted values (NaNs last), not of the written order.
        std::sort(values.begin(), values.end(), [](double a, double b) {
            // std::sort needs a consistent ordering, and a plain < breaks that with NaN. These two
            // tests rank NaN after every number and NaNs equal to each other.
            if (std::isnan(a)) return false;
            if (std::isnan(b)) return true;
            return a < b;
        });
        const std::size_t n = values.size();
        // n / 2 is the middle index for odd n. For even n the two middle values are averaged: 9,
        // 1, 5, 3 sort to 1, 3, 5, 9 and give (5 + 3) * 0.5 = 4.
        if (n % 2 == 1) return values[n / 2];
        return (values[n / 2] + values[n / 2 - 1]) * 0.5;
    });
    return function;
}

const Function& Function::stddev() {
    static const Function function(Names{"stddev"}, [](const EvaluationState& s) {
        requireAtLeast(s, 2);
        // Evaluates every argument once for the mean; the loop below evaluates them again for the
        // distances.
        const double mean = Function::average()(s);
        double total = 0;
        for (std::size_t i = 0; i < s.arguments.size(); ++i) {
            const double d = mean - s.evaluateArgument(i);
            total += d * d;
        }
        // Divides by n, the population form, not by n - 1: for 2 and 4 the mean is 3, the squares
        // add up to 2, and the result is 1.
        return std::sqrt(total / static_cast<double>(s.arguments.size()));
    });
    return function;
}

VARNEL_BUILTIN(ceil, unary({"ceil"}, [](const EvaluationState&, double x) { return std::ceil(x); }))
VARNEL_BUILTIN(floor,
               unary({"floor", "trunc"}, [](const EvaluationState&, double x) { return std::floor(x); }))

// Trigonometry

VARNEL_BUILTIN(sin,
               unary({"sin"}, [](const EvaluationState& s, double x) { return std::sin(angleIn(s, x)); }))
VARNEL_BUILTIN(cos,
               unary({"cos"}, [](const EvaluationState& s, double x) { return std::cos(angleIn(s, x)); }))
VARNEL_BUILTIN(tan,
               unary({"tan"}, [](const EvaluationState& s, double x) { return std::tan(angleIn(s, x)); }))
VARNEL_BUILTIN(asin, unary({"asin", "sin⁻¹"},
                           [](const EvaluationState& s, double x) { return angleOut(s, std::asin(x)); }))
VARNEL_BUILTIN(acos, unary({"acos", "cos⁻¹"},
                           [](const EvaluationState& s, double x) { return angleOut(s, std::acos(x)); }))
VARNEL_BUILTIN(atan, unary({"atan", "tan⁻¹"},
                           [](const EvaluationState& s, double x) { return angleOut(s, std::atan(x)); }))
VARNEL_BUILTIN(atan2, binary({"atan2"}, [](const EvaluationState& s, double a, double b) {
                   // The first argument is the y coordinate: atan2(1, 0) is 90 in degrees mode.
                   return angleOut(s, std::atan2(a, b));
               }))
VARNEL_BUILTIN(csc, unary({"csc"}, [](const EvaluationState& s, double x) {
                   // Where the sine is exactly zero, as at 0, this reports a division by zero
                   // instead of returning infinity.
                   return divideChecked(s, 1, std::sin(angleIn(s, x)));
               }))
VARNEL_BUILTIN(sec, unary({"sec"}, [](const EvaluationState& s, double x) {
                   return divideChecked(s, 1, std::cos(angleIn(s, x)));
               }))
VARNEL_BUILTIN(cotan, unary({"cotan"}, [](const EvaluationState& s, double x) {
                   return divideChecked(s, 1, std::tan(angleIn(s, x)));
               }))
VARNEL_BUILTIN(acsc, unary({"acsc", "csc⁻¹"}, [](const EvaluationState& s, double x) {
                   // The reciprocal is taken before the inverse sine and only the result is an
                   // angle: acsc(2) is asin(0.5), 30 in degrees mode. Between -1 and 1 the
                   // reciprocal leaves the domain of asin and gives NaN, except at 0, which is
                   // refused.
                   return angleOut(s, std::asin(divideChecked(s, 1, x)));
               }))
VARNEL_BUILTIN(asec, unary({"asec", "sec⁻¹"}, [](const EvaluationState& s, double x) {
                   return angleOut(s, std::acos(divideChecked(s, 1, x)));
               }))
VARNEL_BUILTIN(acotan, unary({"acotan", "cotan⁻¹"}, [](const EvaluationState& s, double x) {
                   // The result takes the sign of x: in degrees mode 1 gives 45 and -1 gives -45.
                   return angleOut(s, std::atan(divideChecked(s, 1, x)));
               }))
VARNEL_BUILTIN(sinh, unary({"sinh"}, [](const EvaluationState&, double x) { return std::sinh(x); }))
VARNEL_BUILTIN(cosh, unary({"cosh"}, [](const EvaluationState&, double x) { return std::cosh(x); }))
VARNEL_BUILTIN(tanh, unary({"tanh"}, [](const EvaluationState&, double x) { return std::tanh(x); }))
VARNEL_BUILTIN(asinh,
               unary({"asinh", "sinh⁻¹"}, [](const EvaluationState&, double x) { return std::asinh(x); }))
VARNEL_BUILTIN(acosh,
               unary({"acosh", "cosh⁻¹"}, [](const EvaluationState&, double x) { return std::acosh(x); }))
VARNEL_BUILTIN(atanh,
               unary({"atanh", "tanh⁻¹"}, [](const EvaluationState&, double x) { return std::atanh(x); }))
VARNEL_BUILTIN(csch, unary({"csch"}, [](const EvaluationState& s, double x) {
                   // Hyperbolic functions take plain numbers, so the angle mode plays no part here
                   // or in their inverses.
                   return divideChecked(s, 1, std::sinh(x));
               }))
VARNEL_BUILTIN(sech, unary({"sech"}, [](const EvaluationState& s, double x) {
                   return divideChecked(s, 1, std::cosh(x));
               }))
VARNEL_BUILTIN(cotanh, unary({"cotanh"}, [](const EvaluationState& s, double x) {
                   return divideChecked(s, 1, std::tanh(x));
               }))
VARNEL_BUILTIN(acsch, unary({"acsch", "csch⁻¹"}, [](const EvaluationState& s, double x) {
                   return std::asinh(divideChecked(s, 1, x));
               }))
VARNEL_BUILTIN(asech, unary({"asech", "sech⁻¹"}, [](const EvaluationState& s, double x) {
                   // Real results need x above 0 and at most 1, so that the reciprocal is at least
                   // 1; other nonzero values give NaN.
                   return std::acosh(divideChecked(s, 1, x));
               }))
VARNEL_BUILTIN(acotanh, unary({"acotanh", "cotanh⁻¹"}, [](const EvaluationState& s, double x) {
                   // The reciprocal must lie between -1 and 1, so x has to be beyond 1 in size: 2
                   // gives atanh(0.5), about 0.549.
                   return std::atanh(divideChecked(s, 1, x));
               }))
VARNEL_BUILTIN(versin, unary({"versin", "vers", "ver"},
                             [](const EvaluationState& s, double x) { return 1 - std::cos(angleIn(s, x)); }))
VARNEL_BUILTIN(vercosin, unary({"vercosin", "vercos"}, [](const EvaluationState& s, double x) {
                   return std::cos(angleIn(s, x)) + 1;
               }))
VARNEL_BUILTIN(coversin, unary({"coversin", "cvs"}, [](const EvaluationState& s, double x) {
                   return 1 - std::sin(angleIn(s, x));
               }))
VARNEL_BUILTIN(covercosin, unary({"covercosin"}, [](const EvaluationState& s, double x) {
                   return std::sin(angleIn(s, x)) + 1;
               }))
VARNEL_BUILTIN(haversin, Function(Names{"haversin"},
                                  [](const EvaluationState& s) { return Function::versin()(s) * 0.5; }))
VARNEL_BUILTIN(havercosin, Function(Names{"havercosin"},
                                    [](const EvaluationState& s) { return Function::vercosin()(s) * 0.5; }))
VARNEL_BUILTIN(hacoversin, Function(Names{"hacoversin"},
                                    [](const EvaluationState& s) { return Function::coversin()(s) * 0.5; }))
VARNEL_BUILTIN(hacovercosin, Function(Names{"hacovercosin"}, [](const EvaluationState& s) {
                   // Runs covercosin on this same state, so the count check and the angle mode
                   // apply there. At 90 degrees it gives (1 + 1) * 0.5 = 1. The other halved forms
                   // are built the same way.
                   return Function::covercosin()(s) * 0.5;
               }))
VARNEL_BUILTIN(exsec, unary({"exsec"}, [](const EvaluationState& s, double x) {
                   // The secant less 1: at 60 degrees, 1 / 0.5 - 1 = 1.
                   return divideChecked(s, 1, std::cos(angleIn(s, x))) - 1;
               }))
VARNEL_BUILTIN(excsc, unary({"excsc"}, [](const EvaluationState& s, double x) {
                   return divideChecked(s, 1, std::sin(angleIn(s, x))) - 1;
               }))
VARNEL_BUILTIN(crd, unary({"crd", "chord"}, [](const EvaluationState& s, double x) {
                   // The angle is halved after conversion to radians; 60 degrees gives 2 * sin(30
                   // degrees) = 1.
                   return 2 * std::sin(angleIn(s, x) * 0.5);
               }))
VARNEL_BUILTIN(dtor, unary({"dtor"}, [](const EvaluationState&, double x) { return x / 180 * kPi; }))
VARNEL_BUILTIN(rtod, unary({"rtod"}, [](const EvaluationState&, double x) { return x / kPi * 180; }))

// Constants

VARNEL_BUILTIN(true_, constant({"true", "yes"}, 1))
VARNEL_BUILTIN(false_, constant({"false", "no"}, 0))
VARNEL_BUILTIN(phi, constant({"phi", "ϕ"}, 1.6180339887498949))
VARNEL_BUILTIN(pi, constant({"pi", "π", "tau_2"}, 3.1415926535897931))
VARNEL_BUILTIN(pi_2, constant({"pi_2", "tau_4"}, 1.5707963267948966))
VARNEL_BUILTIN(pi_4, constant({"pi_4", "tau_8"}, 0.78539816339744828))
VARNEL_BUILTIN(tau, constant({"tau", "τ"}, 6.2831853071795862))
VARNEL_BUILTIN(sqrt2, constant({"sqrt2"}, 1.4142135623730951))
VARNEL_BUILTIN(e, constant({"e"}, 2.7182818284590451))
VARNEL_BUILTIN(log2e, constant({"log2e"}, 1.4426950408889634))
VARNEL_BUILTIN(log10e, constant({"log10e"}, 0.43429448190325182))
VARNEL_BUILTIN(ln2, constant({"ln2"}, 0.69314718055994529))
VARNEL_BUILTIN(ln10, constant({"ln10"}, 2.3025850929940459))

// Logic: no short-circuit except in "if".

VARNEL_BUILTIN(l_and, binary({"l_and"}, [](const EvaluationState&, double a, double b) {
                   // Both operands have been evaluated by Function::call before this runs, so an
                   // error on the right is raised even when the left is 0. Any nonzero value
                   // counts as true, NaN included.
                   return truth(a != 0 && b != 0);
               }))
VARNEL_BUILTIN(l_or, binary({"l_or"}, [](const EvaluationState&, double a, double b) {
                   return truth(a != 0 || b != 0);
               }))
VARNEL_BUILTIN(l_not, unary({"l_not"}, [](const EvaluationState&, double x) { return x == 0 ? 1.0 : 0.0; }))
VARNEL_BUILTIN(l_eq,
               binary({"l_eq"}, [](const EvaluationState&, double a, double b) { return truth(a == b); }))
VARNEL_BUILTIN(l_neq,
               binary({"l_neq"}, [](const EvaluationState&, double a, double b) { return truth(!(a == b)); }))
VARNEL_BUILTIN(l_lt,
               binary({"l_lt"}, [](const EvaluationState&, double a, double b) { return truth(a < b); }))
VARNEL_BUILTIN(l_gt,
               binary({"l_gt"}, [](const EvaluationState&, double a, double b) { return truth(a > b); }))
VARNEL_BUILTIN(l_ltoe,
               binary({"l_ltoe"}, [](const EvaluationState&, double a, double b) { return truth(a <= b); }))
VARNEL_BUILTIN(l_gtoe,
               binary({"l_gtoe"}, [](const EvaluationState&, double a, double b) { return truth(a >= b); }))

const Function& Function::l_if() {
    static const Function function(Names{"l_if", "if"}, [](const EvaluationState& s) {
        requireCount(s, 3);
        // Evaluates the condition and then only the chosen branch, so if(0, 1/0, 5) gives 5
        // without an error. This is why it is a custom function with its own count check.
        return s.evaluateArgument(0) != 0 ? s.evaluateArgument(1) : s.evaluateArgument(2);
    });
    return function;
}

#undef VARNEL_BUILTIN

const std::vector<Function>& Function::standardFunctions() {
    // Built once, on the first call, which also builds each accessor's static; the vector holds
    // copies of them. A new built-in has to be added here as well as defined above, or callers of
    // this list won't see it.
    static const std::vector<Function> functions = {
        add(),        subtract(),     multiply(), divide(),     mod(),      negate(),
        factorial(),  factorial2(),   pow(),      sqrt(),       cuberoot(), nthroot(),
        random(),     abs(),          percent(),  log(),        ln(),       log2(),
        exp(),        and_(),         or_(),      not_(),       xor_(),     lshift(),
        rshift(),     sum(),          product(),  count(),      min(),      max(),
        average(),    median(),       stddev(),   ceil(),       floor(),    sin(),
        cos(),        tan(),          asin(),     acos(),       atan(),     atan2(),
        csc(),        sec(),          cotan(),    acsc(),       asec(),     acotan(),
        sinh(),       cosh(),         tanh(),     asinh(),      acosh(),    atanh(),
        csch(),       sech(),         cotanh(),   acsch(),      asech(),    acotanh(),
        versin(),     vercosin(),     coversin(), covercosin(), haversin(), havercosin(),
        hacoversin(), hacovercosin(), exsec(),    excsc(),      crd(),      dtor(),
        rtod(),       true_(),        false_(),   phi(),        pi(),       pi_2(),
        pi_4(),       tau(),          sqrt2(),    e(),          log2e(),    log10e(),
        ln2(),        ln10(),         l_and(),    l_or(),       l_not(),    l_eq(),
        l_neq(),      l_lt(),         l_gt(),     l_ltoe(),     l_gtoe(),   l_if(),
    };
    return functions;
}
