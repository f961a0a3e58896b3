#include "packages/expression/MathParserError.hpp"

#include <array>
#include <sstream>

std::string_view caseName(MathParserError::Kind::Case c) {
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

bool MathParserError::Kind::operator==(const Kind& other) const {
    if (case_ != other.case_) return false;
    switch (case_) {
    case Case::missingLeftOperand:
    case Case::missingRightOperand:
        if (!op_ || !other.op_) return op_ == other.op_;
        return *op_ == *other.op_;
    case Case::unknownFunction:
    case Case::unknownVariable:
        return name_ == other.name_;
    default:
        return true;
    }
}

std::string MathParserError::Kind::description() const {
    std::string out(caseName(case_));
    if (case_ == Case::missingLeftOperand || case_ == Case::missingRightOperand)
        out += "(" + (op_ ? op_->function() : std::string("nil")) + ")";
    else if (case_ == Case::unknownFunction || case_ == Case::unknownVariable)
        out += "(" + name_ + ")";
    return out;
}

MathParserError::MathParserError(Kind kind, TextRange range) : kind_(std::move(kind)), range_(range) {
    std::ostringstream text;
    text << kind_.description() << " at " << range_;
    what_ = text.str();
}
