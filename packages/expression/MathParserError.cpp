/*
 * Turns an error's kind and range into developer text and compares kinds by case and payload. The
 * constructor runs description(), which starts from caseName() and adds the payload in
 * parentheses, then appends the range. The variant decides what can be read, compared or printed;
 * the case supplies the name.
 */
#include "packages/expression/MathParserError.hpp"

#include <array>

#include "packages/expression/Overloaded.hpp"

std::string_view caseName(MathParserError::Kind::Case c) {
    // Indexed by the enum's numeric value, so the names must stay in the order of Case. A new case
    // needs its name at the same position and a larger array size.
    static constexpr std::array<std::string_view, 23> names = {
        "missingLeftOperand",
        "missingRightOperand",
        "unknownFunction",
        "unknownVariable",
        "cannotParseNumber",
        "cannotParseHexNumber",
        "cannotParseOctalNumber",
        "cannotParseExponent",
        "cannotParseIdentifier",
        "cannotParseVariable",
        "cannotParseQuotedVariable",
        "cannotParseOperator",
        "zeroLengthVariable",
        "cannotParseLocalizedNumber",
        "unknownOperator",
        "ambiguousOperator",
        "missingOpenParenthesis",
        "missingCloseParenthesis",
        "emptyFunctionArgument",
        "emptyGroup",
        "invalidFormat",
        "divideByZero",
        "invalidArguments",
    };
    return names[static_cast<std::size_t>(c)];
}

const std::shared_ptr<Operator>& MathParserError::Kind::op() const {
    static const std::shared_ptr<Operator> none;
    const auto* operand = std::get_if<MissingOperand>(&value_);
    return operand != nullptr ? operand->op : none;
}

// Returns an optional so that an unknown name that happens to be empty stays distinct from a case
// that carries no name.
std::optional<std::string> MathParserError::Kind::name() const {
    const auto* unknown = std::get_if<UnknownName>(&value_);
    if (unknown == nullptr) return std::nullopt;
    return unknown->name;
}

bool MathParserError::Kind::operator==(const Kind& other) const {
    // Equal indexes guarantee that the visit below meets two payloads of one type; its generic
    // last lambda exists only because std::visit must compile for mixed pairs.
    if (case_ != other.case_ || value_.index() != other.value_.index()) return false;
    return std::visit(Overloaded{
                          [](const Plain&, const Plain&) { return true; },
                          [](const MissingOperand& a, const MissingOperand& b) {
                              // Null operators are never dereferenced: two nulls are equal, and a
                              // null differs from any real operator.
                              if (!a.op || !b.op) return a.op == b.op;
                              return *a.op == *b.op;
                          },
                          [](const UnknownName& a, const UnknownName& b) { return a.name == b.name; },
                          [](const auto&, const auto&) { return false; },
                      },
                      value_, other.value_);
}

std::string MathParserError::Kind::description() const {
    std::string out(caseName(case_));
    std::visit(Overloaded{
                   [](const Plain&) {},
                   [&out](const MissingOperand& operand) {
                       // A null operator prints as "missingLeftOperand(nil)".
                       out += "(" + (operand.op ? operand.op->function() : std::string("nil")) + ")";
                   },
                   [&out](const UnknownName& unknown) { out += "(" + unknown.name + ")"; },
               },
               value_);
    return out;
}

MathParserError::MathParserError(Kind kind, TextRange range) : kind_(std::move(kind)), range_(range) {
    // Reads the members, not the parameters, because kind has already been moved from. A missing
    // left operand of add at 0 to 1 gives "missingLeftOperand(add) at 0..<1".
    what_ = kind_.description() + " at " + std::to_string(range_.lowerBound) + "..<" +
            std::to_string(range_.upperBound);
}
