/*
 * Holds the built-in operators as one table and derives the rest from it: the list of cases, the
 * lookups between a case and its function name, and the constructor that makes an operator from a
 * case. The table is addressed by enum value, so its row order is part of the contract. Operators
 * made here have no precedence yet; the operator set, a friend class, assigns it. Role and binding
 * are worked out once from the function name, whichever constructor is used.
 */
#include "packages/expression/Operator.hpp"

#include <array>
#include <unordered_map>

namespace {

using Arity = Operator::Arity;
using Associativity = Operator::Associativity;

// The defaults of one built-in operator. Tokens need not be unique across rows: "!" belongs to
// both logicalNot and factorial, "-" to both minus and unaryMinus.
struct Row {
    BuiltInOperator op;
    const char* function;
    std::set<std::string> tokens;
    Arity arity;
    Associativity associativity;
};

// Rows must follow the declaration order of BuiltInOperator, since row() uses the enum value as an
// index. Being a function-local static, the table is built on first use, so even an operator
// created during static initialisation finds it ready.
const std::vector<Row>& table() {
    static const std::vector<Row> rows = {
        {BuiltInOperator::logicalOr, "l_or", {"||", "\u2228"}, Arity::binary, Associativity::left},
        {BuiltInOperator::logicalAnd, "l_and", {"&&", "\u2227"}, Arity::binary, Associativity::left},
        {BuiltInOperator::logicalNot, "l_not", {"!", "\u00AC"}, Arity::unary, Associativity::right},
        {BuiltInOperator::logicalEqual, "l_eq", {"==", "="}, Arity::binary, Associativity::left},
        {BuiltInOperator::logicalNotEqual, "l_neq", {"!=", "\u2260"}, Arity::binary, Associativity::left},
        {BuiltInOperator::logicalLessThan, "l_lt", {"<"}, Arity::binary, Associativity::left},
        {BuiltInOperator::logicalGreaterThan, "l_gt", {">"}, Arity::binary, Associativity::left},
        {BuiltInOperator::logicalLessThanOrEqual,
         "l_ltoe",
         {"<=", "=<", "\u2264", "\u226F"},
         Arity::binary,
         Associativity::left},
        {BuiltInOperator::logicalGreaterThanOrEqual,
         "l_gtoe",
         {">=", "=>", "\u2265", "\u226E"},
         Arity::binary,
         Associativity::left},
        {BuiltInOperator::bitwiseOr, "or", {"|"}, Arity::binary, Associativity::left},
        {BuiltInOperator::bitwiseXor, "xor", {"^"}, Arity::binary, Associativity::left},
        {BuiltInOperator::bitwiseAnd, "and", {"&"}, Arity::binary, Associativity::left},
        {BuiltInOperator::leftShift, "lshift", {"<<"}, Arity::binary, Associativity::left},
        {BuiltInOperator::rightShift, "rshift", {">>"}, Arity::binary, Associativity::left},
        {BuiltInOperator::minus, "subtract", {"-", "\u2212"}, Arity::binary, Associativity::left},
        {BuiltInOperator::add, "add", {"+"}, Arity::binary, Associativity::left},
        {BuiltInOperator::divide, "divide", {"/", "\u00F7"}, Arity::binary, Associativity::left},
        {BuiltInOperator::multiply, "multiply", {"*", "\u00D7"}, Arity::binary, Associativity::left},
        {BuiltInOperator::implicitMultiply,
         "implicitMultiply",
         {"*", "\u00D7"},
         Arity::binary,
         Associativity::left},
        {BuiltInOperator::modulo, "mod", {"%"}, Arity::binary, Associativity::left},
        {BuiltInOperator::bitwiseNot, "not", {"~"}, Arity::unary, Associativity::right},
        {BuiltInOperator::factorial, "factorial", {"!"}, Arity::unary, Associativity::left},
        {BuiltInOperator::doubleFactorial, "factorial2", {"!!"}, Arity::unary, Associativity::left},
        {BuiltInOperator::degree, "dtor", {"\u00BA", "\u00B0", "\u2218"}, Arity::unary, Associativity::left},
        {BuiltInOperator::percent, "percent", {"%"}, Arity::unary, Associativity::left},
        {BuiltInOperator::power, "pow", {"**"}, Arity::binary, Operator::defaultPowerAssociativity()},
        {BuiltInOperator::parenthesisOpen, "open_paren", {"("}, Arity::unary, Associativity::right},
        {BuiltInOperator::parenthesisClose, "close_paren", {")"}, Arity::unary, Associativity::left},
        {BuiltInOperator::comma, "comma", {","}, Arity::binary, Associativity::left},
        {BuiltInOperator::unaryMinus, "negate", {"-", "\u2212"}, Arity::unary, Associativity::right},
        {BuiltInOperator::unaryPlus, "positive", {"+"}, Arity::unary, Associativity::right},
        {BuiltInOperator::squareRoot, "sqrt", {"\u221A"}, Arity::unary, Associativity::right},
        {BuiltInOperator::cubeRoot, "cuberoot", {"\u221B"}, Arity::unary, Associativity::right},
    };
    return rows;
}

// A direct index without a search or range check: add has the enum value 15 and is the sixteenth
// row. The reference stays valid because the table never changes.
const Row& row(BuiltInOperator op) {
    return table()[static_cast<std::size_t>(op)];
}

// Matches the exact function name, so an operator made from a custom name such as "comma" gets the
// same role as the built-in one. Names not listed here are plain, "negate" included.
Operator::Role roleOf(std::string_view function) {
    if (function == "open_paren") return Operator::Role::openBracket;
    if (function == "close_paren") return Operator::Role::closeBracket;
    if (function == "comma") return Operator::Role::comma;
    if (function == "positive") return Operator::Role::positive;
    return Operator::Role::plain;
}

} // namespace

namespace builtin_operator {

const std::vector<BuiltInOperator>& allCases() {
    // Taken from the table instead of a second list, so the result has declaration order as long
    // as the rows do.
    static const std::vector<BuiltInOperator> all = [] {
        std::vector<BuiltInOperator> out;
        for (const Row& r : table())
            out.push_back(r.op);
        return out;
    }();
    return all;
}

std::string_view rawValue(BuiltInOperator op) {
    return row(op).function;
}

std::optional<BuiltInOperator> fromRawValue(std::string_view rawValue) {
    // The string_view keys point at the string literals in the table, which last for the whole
    // program, so the map owns no text. The comparison is exact and case-sensitive: "add" is
    // found, "Add" gives none.
    static const std::unordered_map<std::string_view, BuiltInOperator> byName = [] {
        std::unordered_map<std::string_view, BuiltInOperator> out;
        for (const Row& r : table())
            out.emplace(r.function, r.op);
        return out;
    }();
    auto it = byName.find(rawValue);
    if (it == byName.end()) return std::nullopt;
    return it->second;
}

} // namespace builtin_operator

// role_ and binding_ read *function_, not the moved-from parameter, and therefore rely on
// function_ being declared before them in the class. precedence_ stays empty here.
Operator::Operator(std::string function, Arity arity, Associativity associativity,
                   std::set<std::string> tokens)
    : function_(std::make_shared<const std::string>(std::move(function))), arity_(arity),
      associativity_(associativity), tokens_(std::move(tokens)), role_(roleOf(*function_)),
      binding_(FunctionBinding::standard(*function_)) {}

// Copies the row's tokens into the new operator, so tokens added to it later do not reach the
// table or other operators of the same case.
Operator::Operator(BuiltInOperator builtInOperator)
    : Operator(row(builtInOperator).function, row(builtInOperator).arity, row(builtInOperator).associativity,
               row(builtInOperator).tokens) {}

std::string Operator::description() const {
    std::string out = "{[";
    bool first = true;
    // std::set iterates in sorted order, so the text does not depend on the order in which tokens
    // were added. The built-in add at level 6 gives "{[+] -> add(), Binary Left, precedence: 6}".
    for (const std::string& token : tokens_) {
        if (!first) out += ", ";
        out += token;
        first = false;
    }
    out += "] -> " + *function_ + "(), ";
    out += arity_ == Arity::binary ? "Binary" : "Unary";
    out += associativity_ == Associativity::right ? " Right" : " Left";
    out += ", precedence: ";
    // An operator that has not been given a level by a set prints "UNKNOWN".
    out += precedence_ ? std::to_string(*precedence_) : "UNKNOWN";
    out += "}";
    return out;
}
