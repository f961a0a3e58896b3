/*
 * Turns a text and its expected outcome into one check. The helpers ok and fails fill a Row, and
 * expectRow evaluates its text and compares either the value or the error's kind and range.
 * missingLeft and missingRight build the operand error kinds that such rows expect.
 */
#pragma once
// Shared by the expression engine's tests: parse-and-evaluate rows with an expected value or error.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "packages/expression/Evaluator.hpp"
#include "packages/expression/MathParserError.hpp"

namespace expression_testing {

// The error field decides how a row is read: when it is set, value is ignored, and when it is
// empty, range is ignored.
struct Row {
    std::string text;
    double value = 0;
    std::optional<MathParserError::Kind> error;
    TextRange range;
};

inline Row ok(std::string text, double value) {
    return Row{std::move(text), value, std::nullopt, {}};
}
inline Row fails(std::string text, MathParserError::Kind kind, TextRange range) {
    return Row{std::move(text), 0, std::move(kind), range};
}

// Exact comparison; NaN matches NaN.
inline bool sameValue(double a, double b) {
    // Two NaNs need their own test because == is false for them; the same == lets 0.0 match -0.0.
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

inline void expectRow(const Row& row, const Evaluator& evaluator, const Substitutions& substitutions = {}) {
    SCOPED_TRACE(row.text);
    try {
        const double value = evaluate(row.text, evaluator, substitutions);
        if (row.error) {
            ADD_FAILURE() << "expected " << *row.error << " at " << row.range << ", got " << value;
        } else {
            EXPECT_TRUE(sameValue(value, row.value)) << "expected " << row.value << ", got " << value;
        }
    } catch (const MathParserError& error) {
        // Other exception types are not caught here and end the calling test.
        if (!row.error) {
            ADD_FAILURE() << "unexpected " << error.what();
        } else {
            EXPECT_EQ(error.kind(), *row.error);
            EXPECT_EQ(error.range(), row.range);
        }
    }
}

inline MathParserError::Kind missingLeft(BuiltInOperator op) {
    return MathParserError::Kind::missingLeftOperand(Operator::make(op));
}
inline MathParserError::Kind missingRight(BuiltInOperator op) {
    return MathParserError::Kind::missingRightOperand(Operator::make(op));
}

} // namespace expression_testing
